#include "engine/storage/SqliteKeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/PersistentStorage.h"

namespace engine {
namespace {

// "EGGS": marks the file as ours, so another program's database is not taken for a store.
constexpr int32_t kApplicationId = 0x45474753;
constexpr int kSchemaVersion = 1;

// One prepared statement, finalised on scope exit.
class Statement final {
  public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int prepareResult() const { return rc_; }
    int Step() { return stmt_ ? sqlite3_step(stmt_) : rc_; }
    sqlite3_stmt* get() const { return stmt_; }
    std::string Text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Damage in the file itself, as opposed to a file we cannot reach right now.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string Describe(sqlite3* db, int rc) {
    std::string s = sqlite3_errstr(rc);
    const char* msg = db ? sqlite3_errmsg(db) : nullptr;
    if (msg && s != msg) {
        s += ": ";
        s += msg;
    }
    return s;
}

// Runs a statement that returns at most one row and reports its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    Statement st(db, sql);
    if (st.prepareResult() != SQLITE_OK) return st.prepareResult();
    const int rc = st.Step();
    if (rc == SQLITE_ROW) {
        out = st.Text(0);
        return SQLITE_OK;
    }
    out.clear();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int QueryInt(sqlite3* db, const char* sql, int64_t& out) {
    Statement st(db, sql);
    if (st.prepareResult() != SQLITE_OK) return st.prepareResult();
    const int rc = st.Step();
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int64(st.get(), 0);
        return SQLITE_OK;
    }
    out = 0;
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// What a failed write means to a player, in a few words.
std::string ForPlayer(int rc, int systemErrno) {
    if ((rc & 0xff) == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT)
        return "the disk is full";
    if (systemErrno == EROFS) return "the save's disk is read-only";
    // The log and shared-memory files beside the save could not be made.
    if (rc == SQLITE_READONLY_DIRECTORY || rc == SQLITE_READONLY_CANTINIT || rc == SQLITE_READONLY_CANTLOCK)
        return "the save folder cannot be written";
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
            return "the save file is read-only";
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return "the save folder cannot be written";
        case SQLITE_IOERR:
            return "the disk reports a write error";
        default:
            return std::string("the save cannot be written (") + sqlite3_errstr(rc) + ")";
    }
}

// An absolute path as the path part of a file: URI.
std::string UriPath(const std::filesystem::path& p) {
    std::string out;
    for (const unsigned char c : std::filesystem::absolute(p).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += fmt::format("%{:02X}", c);
        }
    }
    return out;
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) {
    std::filesystem::path r = p;
    r += suffix;
    return r;
}

// Binds key as text; an empty view may carry a null pointer, which would bind NULL.
int BindKey(sqlite3_stmt* st, std::string_view key) {
    return sqlite3_bind_text(st, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                             SQLITE_STATIC);
}

}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
    }
    if (!Lock()) {
        if (inUse_)
            LogInfo("save store {} is in use by another Eggstorm; this one neither reads nor writes it",
                    file_.string());
        return;
    }
    std::string reason, forPlayer;
    OpenResult r = TryOpen(reason, forPlayer);
    if (r == OpenResult::Invalid) {
        Close();
        const std::string why = reason;
        if (SetAside(reason)) {
            LogWarn("save store {} is not a valid store ({}); moved it to {} and started a fresh store",
                    file_.string(), why, setAside_.string());
            r = TryOpen(reason, forPlayer);
            if (r == OpenResult::Invalid) r = OpenResult::Failed;
        } else {
            forPlayer = "the save file is damaged and cannot be moved aside";
            r = OpenResult::Failed;
        }
    }
    if (r == OpenResult::Ok) return;
    Close();
    if (forPlayer.empty()) forPlayer = "the save file cannot be opened";
    notSaving_ = forPlayer;
    std::string readReason;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file_, ec) && OpenReadOnly(readReason) == OpenResult::Ok) {
        LogError("save store {} cannot be written ({}): progress is shown but not saved this time",
                 file_.string(), reason);
    } else {
        cache_.Clear();
        LogError("save store {} cannot be used ({}); settings are kept only until the game closes",
                 file_.string(), reason);
    }
    Close();
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    if (groupOpen_) Exec(db_, "ROLLBACK");
    Close();
    if (lockFd_ >= 0) ::close(lockFd_);
}

void SqliteKeyValueStore::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    upsert_ = delete_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    groupOpen_ = false;
}

bool SqliteKeyValueStore::Lock() {
    const std::filesystem::path lockFile = WithSuffix(file_, ".lock");
    // Never through a link: one planted there would make the lock file somewhere else.
    lockFd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    const int lockError = errno;
    if (lockFd_ < 0) lockFd_ = ::open(lockFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // A folder that takes no new file: lock the save itself (it cannot be written there either).
    if (lockFd_ < 0) lockFd_ = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (lockFd_ < 0) {
        // Unguarded, a second copy would run on the same save and one's progress would be lost.
        lockRefused_ = fmt::format(
            "cannot open its lock file {} ({})", lockFile.string(),
            lockError == ELOOP ? "it is a symbolic link" : std::generic_category().message(lockError));
        LogError("save store {}: {}; the save is not used", file_.string(), lockRefused_);
        return false;
    }
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
    const int err = errno;
    ::close(lockFd_);
    lockFd_ = -1;
    if (err == EWOULDBLOCK) {
        inUse_ = true;
        return false;
    }
    LogWarn("save store {}: cannot lock {} ({}); a second copy of the game would not be stopped",
            file_.string(), lockFile.string(), std::generic_category().message(err));
    return true;
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::TryOpen(std::string& reason, std::string& forPlayer) {
    cache_.Clear();
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = Describe(db_, rc);
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file is read-only";
        forPlayer = "the save file is read-only";
        return OpenResult::Failed;
    }

    auto fail = [&](int code) {
        reason = Describe(db_, code);
        forPlayer = ForPlayer(code, sqlite3_system_errno(db_));
        return IsDamage(code) ? OpenResult::Invalid : OpenResult::Failed;
    };

    if (const OpenResult r = ReadSchema(reason, forPlayer, false); r != OpenResult::Ok) return r;

    std::string mode;
#if defined(__EMSCRIPTEN__)
    // The browser's file system has no shared memory for a write-ahead log; a rollback
    // journal is as safe there, since every commit is synced to IndexedDB whole.
    const char* journal = "PRAGMA journal_mode = DELETE";
    const char* wanted = "delete";
#else
    const char* journal = "PRAGMA journal_mode = WAL";
    const char* wanted = "wal";
#endif
    if ((rc = QueryText(db_, journal, mode)) != SQLITE_OK) return fail(rc);
    if (mode != wanted)
        LogWarn("save store {}: journal mode {} not available, using {}", file_.string(), wanted, mode);
    if ((rc = Exec(db_, "PRAGMA synchronous = FULL")) != SQLITE_OK) return fail(rc);
    // One real commit now, so that a file that cannot take writes is found before play, not
    // at the first level's end.
    const std::string probe = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
    if ((rc = Exec(db_, probe.c_str())) != SQLITE_OK) return fail(rc);

    if (const OpenResult r = ReadRows(reason); r != OpenResult::Ok) {
        forPlayer = "the save file cannot be read";
        return r;
    }

    rc = sqlite3_prepare_v3(db_,
                            "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                            "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_prepare_v3(db_, "DELETE FROM kv WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &delete_,
                            nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    return OpenResult::Ok;
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::OpenReadOnly(std::string& reason) {
    auto read = [&](const std::string& name, int flags) {
        Close();
        cache_.Clear();
        const int rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | flags, nullptr);
        if (rc != SQLITE_OK) {
            reason = Describe(db_, rc);
            return OpenResult::Failed;
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        std::string forPlayer;
        if (const OpenResult r = ReadSchema(reason, forPlayer, true); r != OpenResult::Ok) return r;
        return ReadRows(reason);
    };
    OpenResult r = read(file_.string(), 0);
    // A log-mode file in a folder that takes no new file (or on a full disk) cannot be read the
    // usual way: SQLite needs its shared-memory file. With no log beside it, or an empty one,
    // the file alone holds everything.
    std::error_code ec;
    const std::uintmax_t log = std::filesystem::file_size(WithSuffix(file_, "-wal"), ec);
    if (r == OpenResult::Failed && (ec || log == 0))
        r = read("file:" + UriPath(file_) + "?immutable=1", SQLITE_OPEN_URI);
    return r;
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::ReadSchema(std::string& reason, std::string& forPlayer,
                                                                bool readOnly) {
    auto fail = [&](int code) {
        reason = Describe(db_, code);
        forPlayer = ForPlayer(code, sqlite3_system_errno(db_));
        return IsDamage(code) ? OpenResult::Invalid : OpenResult::Failed;
    };
    int rc = SQLITE_OK;
    // A file that is not SQLite at all fails here with NOTADB.
    std::string check;
    if ((rc = QueryText(db_, "PRAGMA quick_check", check)) != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        // The check lists every problem on its own line; the first few tell enough.
        std::replace(check.begin(), check.end(), '\n', ' ');
        if (check.size() > 160) check = check.substr(0, 160) + "...";
        reason = "quick_check: " + check;
        return OpenResult::Invalid;
    }

    int64_t appId = 0, objects = 0, version = 0;
    if ((rc = QueryInt(db_, "PRAGMA application_id", appId)) != SQLITE_OK) return fail(rc);
    if ((rc = QueryInt(db_, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) return fail(rc);
    if ((rc = QueryInt(db_, "PRAGMA user_version", version)) != SQLITE_OK) return fail(rc);

    if (appId == 0 && objects == 0) {
        if (readOnly) {
            reason = "an empty file";
            return OpenResult::Failed;
        }
        // Empty file: make the schema.
        const std::string create =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
            "STRICT, WITHOUT ROWID;"
            "PRAGMA application_id = " +
            std::to_string(kApplicationId) + ";PRAGMA user_version = " + std::to_string(kSchemaVersion) +
            ";COMMIT;";
        rc = Exec(db_, create.c_str());
        if (rc != SQLITE_OK) {
            const OpenResult r = fail(rc);
            Exec(db_, "ROLLBACK");
            return r;
        }
        return OpenResult::Ok;
    }
    if (appId != kApplicationId) {
        reason =
            appId == 0 ? "a database of another program" : "unknown application_id " + std::to_string(appId);
        return OpenResult::Invalid;
    }
    if (version > kSchemaVersion && !readOnly) {
        // Written by a newer game: read it, never write it.
        reason = "schema version " + std::to_string(version) + " is newer than this game's";
        forPlayer = "the save comes from a newer version of the game";
        return OpenResult::Failed;
    }
    Statement cols(db_, "SELECT name, type, pk FROM pragma_table_info('kv') ORDER BY cid");
    if (cols.prepareResult() != SQLITE_OK) return fail(cols.prepareResult());
    std::string found;
    while ((rc = cols.Step()) == SQLITE_ROW) {
        found += cols.Text(0) + " " + cols.Text(1) + " " + cols.Text(2) + ";";
    }
    if (rc != SQLITE_DONE) return fail(rc);
    if (found != "key TEXT 1;value INTEGER 0;") {
        reason = found.empty() ? "no table kv" : "table kv has columns " + found;
        return OpenResult::Invalid;
    }
    // Nothing but the table and SQLite's own indices of it: a trigger or a view would run or
    // stand between the game and its values.
    Statement others(db_,
                     "SELECT type, name FROM sqlite_schema WHERE NOT (type = 'table' AND name = 'kv') "
                     "AND NOT (type = 'index' AND tbl_name = 'kv' AND sql IS NULL) ORDER BY name");
    if (others.prepareResult() != SQLITE_OK) return fail(others.prepareResult());
    std::string extra;
    while ((rc = others.Step()) == SQLITE_ROW) {
        if (!extra.empty()) extra += ", ";
        extra += others.Text(0) + " " + others.Text(1);
    }
    if (rc != SQLITE_DONE) return fail(rc);
    if (!extra.empty()) {
        if (extra.size() > 160) extra = extra.substr(0, 160) + "...";
        reason = "holds more than the game's table: " + extra;
        return OpenResult::Invalid;
    }
    return OpenResult::Ok;
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::ReadRows(std::string& reason) {
    Statement rows(db_, "SELECT key, value FROM kv");
    int rc = rows.prepareResult();
    if (rc == SQLITE_OK) {
        while ((rc = rows.Step()) == SQLITE_ROW) {
            const std::string key = rows.Text(0);
            const int64_t v = sqlite3_column_int64(rows.get(), 1);
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                LogWarn("save store {}: value {} of key '{}' is out of range, ignored", file_.string(), v,
                        key);
                continue;
            }
            cache_.SetInt(key, static_cast<int32_t>(v));
        }
        if (rc == SQLITE_DONE) return OpenResult::Ok;
    }
    reason = Describe(db_, rc);
    return IsDamage(rc) ? OpenResult::Invalid : OpenResult::Failed;
}

bool SqliteKeyValueStore::SetAside(std::string& reason) {
    const std::string stamp = ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::filesystem::path target = WithSuffix(file_, stamp.c_str());
    for (int n = 1; std::filesystem::exists(target); ++n) {
        target = WithSuffix(file_, (stamp + "-" + std::to_string(n)).c_str());
    }
    std::error_code ec;
    std::filesystem::rename(file_, target, ec);
    if (ec) {
        reason = "cannot move the bad file to " + target.string() + ": " + ec.message();
        return false;
    }
    setAside_ = target;
    // A log or journal left beside the bad file belongs to it, not to the fresh store.
    for (const char* side : {"-wal", "-journal"}) {
        const std::filesystem::path from = WithSuffix(file_, side);
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, WithSuffix(target, side), ec);
    }
    std::filesystem::remove(WithSuffix(file_, "-shm"), ec);
    return true;
}

std::optional<int32_t> SqliteKeyValueStore::ReadBack(std::string_view key) const {
    if (inUse_ || !lockRefused_.empty()) return std::nullopt;
    // A connection of its own, reading the file as the next start would.
    const auto read = [&](const std::string& name, int flags, bool& ok) {
        sqlite3* db = nullptr;
        std::optional<int32_t> out;
        ok = false;
        if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | flags, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &st, nullptr) ==
                    SQLITE_OK &&
                BindKey(st, key) == SQLITE_OK) {
                const int rc = sqlite3_step(st);
                ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
                const int64_t v = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
                if (rc == SQLITE_ROW && v >= INT32_MIN && v <= INT32_MAX) out = static_cast<int32_t>(v);
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return out;
    };
    bool ok = false;
    std::optional<int32_t> out = read(file_.string(), 0, ok);
    // As at open: a folder that takes no new file needs the file read as it stands.
    std::error_code ec;
    const std::uintmax_t log = std::filesystem::file_size(WithSuffix(file_, "-wal"), ec);
    if (!ok && (ec || log == 0)) out = read("file:" + UriPath(file_) + "?immutable=1", SQLITE_OPEN_URI, ok);
    return out;
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const {
    return cache_.HasKey(key);
}

int32_t SqliteKeyValueStore::GetInt(std::string_view key, int32_t def) const {
    return cache_.GetInt(key, def);
}

void SqliteKeyValueStore::SetInt(std::string_view key, int32_t value) {
    cache_.SetInt(key, value);
    if (!upsert_) return;
    // Outside a group: one autocommit statement, committed and synced when step returns.
    int rc = BindKey(upsert_, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (rc != SQLITE_DONE) StopSaving(rc, fmt::format("write key '{}'", key));
    if (!groupOpen_) SyncPersistentStorage();
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    cache_.DeleteKey(key);
    if (!delete_) return;
    int rc = BindKey(delete_, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(delete_);
    sqlite3_reset(delete_);
    sqlite3_clear_bindings(delete_);
    if (rc != SQLITE_DONE) StopSaving(rc, fmt::format("delete key '{}'", key));
    if (!groupOpen_) SyncPersistentStorage();
}

void SqliteKeyValueStore::BeginGroup() {
    if (groupDepth_++ > 0 || !upsert_) return;
    const int rc = Exec(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        StopSaving(rc, "start a group of writes");
        return;
    }
    groupOpen_ = true;
}

void SqliteKeyValueStore::EndGroup() {
    if (groupDepth_ == 0 || --groupDepth_ > 0 || !groupOpen_) return;
    groupOpen_ = false;
    const int rc = Exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        groupOpen_ = true;  // StopSaving reads the commit's error, then rolls back what is left
        StopSaving(rc, "commit a group of writes");
    }
    SyncPersistentStorage();
}

std::string_view SqliteKeyValueStore::NotSavingReason() const {
    if (!notSaving_.empty()) return notSaving_;
    storageTrouble_ = LastingStorageTrouble();
    return storageTrouble_;
}

void SqliteKeyValueStore::StopSaving(int rc, std::string_view what) {
    const std::string why = Describe(db_, rc);
    const int systemErrno = sqlite3_system_errno(db_);
    // Whatever a group had written so far goes with it: all or nothing. A failed commit may have
    // rolled back already; a ROLLBACK then would only replace the real error in the log.
    if (groupOpen_ && db_ && sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
    Close();
    notSaving_ = ForPlayer(rc, systemErrno);
    LogError("save store {}: cannot {}: {}; progress will not be saved this time", file_.string(), what, why);
}

}  // namespace engine
