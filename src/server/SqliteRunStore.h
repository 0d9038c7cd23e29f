#pragma once
// The run store in one SQLite file. The schema carries its version (the file's
// user_version); opening a file brings it up to this version step by step, and
// a file of a newer server is refused. One connection, used under a mutex.

#include <filesystem>
#include <mutex>

#include "server/RunStore.h"

struct sqlite3;

namespace server {

class SqliteRunStore final : public RunStore {
  public:
    // The schema version this server writes.
    static constexpr int kSchemaVersion = 1;

    // Opens (creating) the file; throws std::runtime_error naming it and the reason.
    explicit SqliteRunStore(const std::filesystem::path& file);
    ~SqliteRunStore() override;
    SqliteRunStore(const SqliteRunStore&) = delete;
    SqliteRunStore& operator=(const SqliteRunStore&) = delete;

    int schemaVersion();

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
    std::vector<BoardRow> Rows(const std::string& board, const std::string& where, int64_t a, int64_t b);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace server
