#pragma once
// The real settings store: one SQLite file, read once at open into a cache.
//
// Every set is its own committed upsert before SetInt returns, unless a write group is open: then
// the group's sets commit together when it closes. The file runs in WAL mode with
// synchronous=FULL: each commit is one fsync of the log (durable across a power cut).
//
// One game at a time: the store holds an exclusive lock on "<file>.lock" while it is open. A
// second store on the same file finds it in use and touches nothing (inUse()).
//
// A file that is not a valid store is moved aside to "<file>.corrupt-<unix time>" and a fresh
// store is started in its place. A file that can be read but not written (read-only file or
// folder, full disk, a newer game's schema) is read, so the progress shows, and sets are kept in
// memory only; NotSavingReason() says why.

#include <filesystem>
#include <string>

#include "engine/core/FileSystemPaths.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryKeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteKeyValueStore final : public KeyValueStore {
  public:
    // How long a write waits for another connection holding the file.
    static constexpr int kBusyTimeoutMs = 2000;

    // Opens or creates the store. Never throws: a file that cannot be opened at all leaves a
    // store that keeps sets in memory only, with an error in the log.
    explicit SqliteKeyValueStore(std::filesystem::path file = DataDir() / "save.db");
    ~SqliteKeyValueStore() override;

    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t def = 0) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void DeleteKey(std::string_view key) override;
    void BeginGroup() override;
    void EndGroup() override;
    // Why writes are not kept: the file's trouble, else the lasting storage's (the browser's).
    std::string_view NotSavingReason() const override;
    std::optional<int32_t> ReadBack(std::string_view key) const override;

    const std::filesystem::path& file() const { return file_; }
    // False when sets last only until the store is closed.
    bool persistent() const { return upsert_ != nullptr; }
    // Another store (another copy of the game) holds the file: this one read nothing and
    // writes nothing.
    bool inUse() const { return inUse_; }
    // Why the store could not be guarded against a second copy (its lock file cannot be opened);
    // then, as when in use, it neither reads nor writes. Empty when guarded.
    const std::string& lockRefused() const { return lockRefused_; }
    // Where a bad file found at open was moved; empty when none was.
    const std::filesystem::path& setAsidePath() const { return setAside_; }

  private:
    enum class OpenResult { Ok, Invalid, Failed };

    bool Lock();
    // reason goes to the log; forPlayer, when the file could be read but not written, to the screen.
    OpenResult TryOpen(std::string& reason, std::string& forPlayer);
    OpenResult OpenReadOnly(std::string& reason);
    OpenResult ReadSchema(std::string& reason, std::string& forPlayer, bool readOnly);
    OpenResult ReadRows(std::string& reason);
    bool SetAside(std::string& reason);
    // A write failed: stop writing, keep the cache, say why once.
    void StopSaving(int rc, std::string_view what);
    void Close();

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    std::string notSaving_;
    mutable std::string storageTrouble_;  // the latest LastingStorageTrouble()
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    int lockFd_ = -1;
    bool inUse_ = false;
    std::string lockRefused_;
    int groupDepth_ = 0;
    bool groupOpen_ = false;
    MemoryKeyValueStore cache_;
};

}  // namespace engine
