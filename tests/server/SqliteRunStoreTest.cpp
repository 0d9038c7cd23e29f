// The server's SQLite store: players and runs survive a reopen, the schema is
// versioned (a newer file is refused), and a board lists each player's best
// run once, best first, with the earlier of two equal scores ahead.

#include "server/SqliteRunStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/TempDir.h"

namespace server {
namespace {

using testing_support::TempDir;

// The mode follows from the board: "endless" gives endless, and any other name, such as "level/1",
// gives classic. The three replay bytes are a marker to read back, not a playable replay.
StoredRun StoredRunOf(const std::string& id, const std::string& player, const std::string& board,
                      int32_t score, int64_t created) {
    StoredRun r;
    r.id = id;
    r.player = player;
    r.board = board;
    r.mode = board == "endless" ? "endless" : "classic";
    r.result = "complete";
    r.score = score;
    r.created = created;
    r.report = "{}";
    r.replay = {1, 2, 3};
    return r;
}

// Joins rank and run id, so rank 2 with run ra2 becomes "2:ra2" and one comparison checks the
// rows, their order and their ranks.
std::vector<std::string> RunsOf(const std::vector<BoardRow>& rows) {
    std::vector<std::string> ids;
    for (const BoardRow& r : rows) ids.push_back(std::to_string(r.rank) + ":" + r.run);
    return ids;
}

TEST(SqliteRunStore, PlayersAndRunsSurviveAReopenAndTheSecretIsKeptOnlyAsItsHash) {
    TempDir dir;
    {
        // This store is destroyed at the end of the scope, before the file is opened again, so the
        // checks below read what reached the file.
        SqliteRunStore store(dir / "scores.db");
        EXPECT_EQ(store.schemaVersion(), SqliteRunStore::kSchemaVersion);
        store.AddPlayer({"aa01", "Alice", HashSecret("s3cret")});
        store.AddRun(StoredRunOf("r1", "aa01", "level/1", 120, 1000));
    }
    SqliteRunStore store(dir / "scores.db");
    const auto p = store.FindPlayer("aa01");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, "Alice");
    EXPECT_TRUE(SecretMatches("s3cret", p->secret));
    // Differs from the real secret only in the case of its last letter.
    EXPECT_FALSE(SecretMatches("s3creT", p->secret));
    EXPECT_EQ(p->secret.hash.find("s3cret"), std::string::npos);
    store.RenamePlayer("aa01", "Alicia");
    EXPECT_EQ(store.FindPlayer("aa01")->name, "Alicia");
    EXPECT_FALSE(store.FindPlayer("bb02"));
    const auto r = store.FindRun("r1");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->score, 120);
    // FindRun leaves the replay empty although three bytes were stored; ReplayOf is the call that
    // fetches them.
    EXPECT_TRUE(r->replay.empty());
    EXPECT_EQ(store.ReplayOf("r1"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(store.ReplayOf("r2"));
}

TEST(SqliteRunStore, AFileOfANewerSchemaIsRefusedNamingIt) {
    TempDir dir;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "new.db").c_str(), &db), SQLITE_OK);
    // SQLite keeps user_version in the database file for the application's use, so setting it to
    // 99 is enough to make the file look newer.
    sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    try {
        SqliteRunStore store(dir / "new.db");
        FAIL() << "opened";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("new.db"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("version 99"), std::string::npos) << e.what();
    }
}

// Creation times rise from 10 to 17 in the order of adding. Runs ra2 (11) and rb (12) both score
// 300, so ra2 takes rank 2 and rb rank 3 instead of sharing one.
TEST(SqliteRunStore, BoardsRankEachPlayersBestRunOnceAndTiesGoToTheEarlierRun) {
    TempDir dir;
    SqliteRunStore store(dir / "scores.db");
    for (const char* p : {"a1", "b2", "c3", "d4", "e5"})
        store.AddPlayer({p, std::string("P") + p, HashSecret("x")});
    store.AddRun(StoredRunOf("ra", "a1", "level/1", 100, 10));
    store.AddRun(StoredRunOf("ra2", "a1", "level/1", 300, 11));  // a1's best
    store.AddRun(StoredRunOf("rb", "b2", "level/1", 300, 12));   // as good, later
    store.AddRun(StoredRunOf("rc", "c3", "level/1", 200, 13));
    store.AddRun(StoredRunOf("rd", "d4", "level/1", 50, 14));
    store.AddRun(StoredRunOf("re", "e5", "level/1", 400, 15));
    store.AddRun(StoredRunOf("rx", "c3", "level/2", 9999, 16));  // another board
    store.AddRun(StoredRunOf("ry", "d4", "endless", 700, 17));

    // Six runs are on this board but five rows come back: ra with 100 gives way to the same
    // player's ra2 with 300.
    EXPECT_EQ(RunsOf(store.Top("level/1", 10)),
              (std::vector<std::string>{"1:re", "2:ra2", "3:rb", "4:rc", "5:rd"}));
    EXPECT_EQ(RunsOf(store.Top("level/1", 2)), (std::vector<std::string>{"1:re", "2:ra2"}));
    // c3 is at rank 4, so one row to each side gives ranks 3 to 5. The rows keep their rank on the
    // whole board.
    EXPECT_EQ(RunsOf(store.Around("level/1", "c3", 1)), (std::vector<std::string>{"3:rb", "4:rc", "5:rd"}));
    // Nobody is above the leader, so the window is cut short there: three rows, not filled up to
    // five from below.
    EXPECT_EQ(RunsOf(store.Around("level/1", "e5", 2)), (std::vector<std::string>{"1:re", "2:ra2", "3:rb"}));
    // Level 2 has a run, but not one by a1, so there is no place to centre on and the answer is
    // empty.
    EXPECT_TRUE(store.Around("level/2", "a1", 3).empty());
    EXPECT_EQ(RunsOf(store.Top("endless", 10)), (std::vector<std::string>{"1:ry"}));
    EXPECT_EQ(store.Top("level/1", 1)[0].name, "Pe5");
    EXPECT_TRUE(store.Top("level/3", 10).empty());
}

}  // namespace
}  // namespace server
