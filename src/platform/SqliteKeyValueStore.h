#pragma once
// The real settings store: one SQLite file, read once at open into a cache.
//
// Every set is its own committed upsert before SetInt returns. The file runs in WAL mode with
// synchronous=FULL: each commit is one fsync of the log (durable across a power cut), and a
// second copy of the game reading the file never blocks a writer. Writers wait for each other up
// to a busy timeout; each copy keeps its own cache, so with two copies the last set of a key wins.
// A file that is not a valid store is moved aside to "<file>.corrupt-<unix time>" and a fresh
// store is started in its place.

#include <filesystem>

#include "platform/FileSystemPaths.h"
#include "platform/KeyValueStore.h"
#include "platform/MemoryKeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteKeyValueStore final : public KeyValueStore {
  public:
    // How long a write waits for another copy of the game holding the file.
    static constexpr int kBusyTimeoutMs = 2000;

    // Opens or creates the store. Never throws: a file that cannot be opened at all (no
    // permission, locked past the timeout, written by a newer version) leaves a store that
    // keeps sets in memory only, with an error in the log.
    explicit SqliteKeyValueStore(std::filesystem::path file = DataDir() / "save.db");
    ~SqliteKeyValueStore() override;

    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t def = 0) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void DeleteKey(std::string_view key) override;

    const std::filesystem::path& file() const { return file_; }
    // False when sets last only until the store is closed.
    bool persistent() const { return db_ != nullptr; }
    // Where a bad file found at open was moved; empty when none was.
    const std::filesystem::path& setAsidePath() const { return setAside_; }

  private:
    enum class OpenResult { Ok, Invalid, Failed };

    OpenResult TryOpen(std::string& reason);
    bool SetAside(std::string& reason);
    void Close();

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    MemoryKeyValueStore cache_;
};

}  // namespace engine
