#pragma once
// The run store in PostgreSQL, for a deployment that outgrows one machine: the
// HTTP servers keep each submitted run pending, and any number of verifying
// workers (`eggstorm-server --verify-only`, on any machine) take one pending
// run at a time with SELECT ... FOR UPDATE SKIP LOCKED, so two workers never
// take the same run, and write the verdict in the same transaction: a run is
// verified exactly once, and one whose worker dies goes back to the queue.
// The schema is versioned in the table schema_version; a server brings it up
// to date under an advisory lock, and refuses a newer one. One connection per
// store, used under a mutex; a worker thread has a store of its own.

#include <memory>
#include <mutex>
#include <string>

#include "server/RunStore.h"

namespace server {

struct PostgresConnection;

class RunVerifier;

class PostgresRunStore final : public RunStore {
  public:
    static constexpr int kSchemaVersion = 1;

    // Connects (a libpq URL or key=value string) and migrates; throws std::runtime_error.
    explicit PostgresRunStore(const std::string& url);
    ~PostgresRunStore() override;
    PostgresRunStore(const PostgresRunStore&) = delete;
    PostgresRunStore& operator=(const PostgresRunStore&) = delete;

    bool queuesRuns() const override { return true; }
    void AddPending(const std::string& id, const std::string& player, const Submission& s) override;

    // Takes the oldest pending run no other worker holds, verifies it and writes the verdict;
    // false when none was waiting.
    bool VerifyNext(const RunVerifier& verifier, const std::string& worker);

    void AddPlayer(const PlayerRecord& p) override;
    std::optional<PlayerRecord> FindPlayer(const std::string& id) override;
    void RenamePlayer(const std::string& id, const std::string& name) override;
    void AddRun(const StoredRun& run) override;
    std::optional<StoredRun> FindRun(const std::string& id) override;
    std::optional<std::vector<uint8_t>> ReplayOf(const std::string& id) override;
    std::vector<BoardRow> Top(const std::string& board, int limit) override;
    std::vector<BoardRow> Around(const std::string& board, const std::string& player, int radius) override;

  private:
    void Migrate();
    std::vector<BoardRow> Rows(const std::string& board, int64_t from, int64_t to);

    std::unique_ptr<PostgresConnection> db_;
    std::mutex mutex_;
};

}  // namespace server
