// The PostgreSQL store, on the database of EGGSTORM_PG_URL (skipped without it; CI runs these
// under scripts/with-postgres.sh): runs queued and taken by two workers at once are each
// verified exactly once, a refused one keeps its reason off the board, and a schema newer than
// this server's is refused.

#include "server/PostgresRunStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <pqxx/pqxx>
#include <thread>

#include "server/RunVerifier.h"
#include "server/ServerTestRuns.h"

namespace server {
namespace {

class PostgresRunStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* env = std::getenv("EGGSTORM_PG_URL");
        if (!env) GTEST_SKIP() << "EGGSTORM_PG_URL is not set (scripts/with-postgres.sh sets it)";
        url = env;
        pqxx::connection c(url);
        pqxx::work t(c);
        t.exec("DROP TABLE IF EXISTS runs, players, schema_version");
        t.commit();
    }
    std::string url;
};

TEST_F(PostgresRunStoreTest, TwoWorkersAtOnceVerifyEachQueuedRunExactlyOnce) {
    PostgresRunStore front(url);
    front.AddPlayer({"a1", "Alice", HashSecret("x")});
    std::vector<std::string> ids;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        const server_testing::RecordedRun r = server_testing::Record(server_testing::BotRun(seed, 1));
        Submission s{r.claim, r.replay};
        if (seed == 8) ++s.claim.score;  // one forged
        ids.push_back("r" + std::to_string(seed));
        front.AddPending(ids.back(), "a1", s);
    }
    EXPECT_EQ(front.FindRun("r1")->status, "pending");

    const RunVerifier verifier;
    std::atomic<int> taken{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 2; ++w)
        workers.emplace_back([&, w] {
            PostgresRunStore store(url);
            while (store.VerifyNext(verifier, "w" + std::to_string(w))) ++taken;
        });
    for (std::thread& t : workers) t.join();

    EXPECT_EQ(taken, 8);
    for (const std::string& id : ids) {
        const auto r = front.FindRun(id);
        ASSERT_TRUE(r) << id;
        EXPECT_EQ(r->verifications, 1) << id;
        EXPECT_EQ(r->status, id == "r8" ? "refused" : "verified") << id;
    }
    EXPECT_EQ(front.FindRun("r8")->check, "claim");
    EXPECT_FALSE(front.ReplayOf("r8"));
    const std::vector<BoardRow> board = front.Top("level/1", 10);
    ASSERT_EQ(board.size(), 1u);  // one player: the best of the verified runs
    EXPECT_NE(board[0].run, "r8");
}

TEST_F(PostgresRunStoreTest, TheSchemaIsMigratedOnceAndANewerOneIsRefused) {
    { PostgresRunStore a(url); }
    { PostgresRunStore b(url); }
    pqxx::connection c(url);
    {
        pqxx::work t(c);
        EXPECT_EQ(t.exec("SELECT count(*), max(version) FROM schema_version")[0][0].as<int>(), 1);
        t.exec("INSERT INTO schema_version (version) VALUES (99)");
        t.commit();
    }
    try {
        PostgresRunStore newer(url);
        FAIL() << "opened";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("version 99"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace server
