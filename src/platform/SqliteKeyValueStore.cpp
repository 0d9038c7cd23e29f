/*
 * Keeps integer settings in a SQLite file with an in-memory cache in front of it. Opening checks
 * the file, creates or verifies the schema, loads the rows into the cache and prepares the two
 * write statements. From then on reads touch only the cache, while sets and deletes change the
 * cache first and then the file. A file judged invalid is renamed and opening is tried once more;
 * any other failure leaves db_ null, which turns the store into a memory-only one.
 */
#include "platform/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include "platform/Log.h"

namespace engine {
namespace {

// "EGGS": marks the file as ours, so another program's database is not taken for a store.
constexpr int32_t kApplicationId = 0x45474753;
constexpr int kSchemaVersion = 1;

// One prepared statement, finalised on scope exit.
class Statement final {
  public:
    // When preparing fails, stmt_ stays null and Step returns the saved error instead of running
    // anything.
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int prepareResult() const { return rc_; }
    int Step() { return stmt_ ? sqlite3_step(stmt_) : rc_; }
    sqlite3_stmt* get() const { return stmt_; }
    std::string Text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        // The byte count is asked for after the text, since fetching the text may convert the
        // value and change its length. A NULL column reads as an empty string.
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Damage in the file itself, as opposed to a file we cannot reach right now.
bool IsDamage(int rc) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Joins the general text for rc with the connection's own message when the two differ. The message
// belongs to the latest call on db, so call this before using the connection again.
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
    // No row counts as success with 0, just as QueryText reports an empty string.
    out = 0;
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) {
    std::filesystem::path r = p;
    r += suffix;
    return r;
}

// Binds key as text; an empty view may carry a null pointer, which would bind NULL.
int BindKey(sqlite3_stmt* st, std::string_view key) {
    // SQLITE_STATIC means SQLite keeps the caller's pointer without copying, so the key must
    // outlive the step. Both writers clear the bindings before they return.
    return sqlite3_bind_text(st, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                             SQLITE_STATIC);
}

}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
    }
    std::string reason;
    OpenResult r = TryOpen(reason);
    if (r == OpenResult::Invalid) {
        // The connection must let go of the file before it is renamed and before TryOpen
        // overwrites db_.
        Close();
        const std::string why = reason;
        if (SetAside(reason)) {
            LogWarn("save store {} is not a valid store ({}); moved it to {} and started a fresh store",
                    file_.string(), why, setAside_.string());
            r = TryOpen(reason);
            // A second Invalid becomes a plain failure, so at most one file is set aside per open.
            if (r == OpenResult::Invalid) r = OpenResult::Failed;
        } else {
            r = OpenResult::Failed;
        }
    }
    if (r != OpenResult::Ok) {
        Close();
        // Loading may have stopped halfway; clearing drops the rows already read so that no
        // partial set of settings is served.
        cache_.Clear();
        LogError("save store {} cannot be used ({}); settings are kept only until the game closes",
                 file_.string(), reason);
    }
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    Close();
}

// Statements go before the connection they belong to. Null pointers are harmless here and all
// three are reset, so it can run after a partial open and again in the destructor.
void SqliteKeyValueStore::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    upsert_ = delete_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::TryOpen(std::string& reason) {
    cache_.Clear();
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still leave a handle, which supplies the message here and is released
        // by the constructor's Close.
        reason = Describe(db_, rc);
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Only damage to the file yields Invalid and so leads to a rename; a busy or unreadable file
    // yields Failed and stays where it is.
    auto fail = [&](int code) {
        reason = Describe(db_, code);
        return IsDamage(code) ? OpenResult::Invalid : OpenResult::Failed;
    };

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

    // Both must be zero: a file with tables but no application id belongs to someone else and is
    // rejected below.
    if (appId == 0 && objects == 0) {
        // Empty file: make the schema. IF NOT EXISTS covers another copy doing the same.
        const std::string create =
            "BEGIN IMMEDIATE;"
            "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
            "STRICT, WITHOUT ROWID;"
            "PRAGMA application_id = " +
            std::to_string(kApplicationId) + ";PRAGMA user_version = " + std::to_string(kSchemaVersion) +
            ";COMMIT;";
        rc = Exec(db_, create.c_str());
        if (rc != SQLITE_OK) {
            // The reason is taken before ROLLBACK, which would replace the connection's message.
            // The rollback ends a transaction left open when a later statement in the batch fails.
            const OpenResult r = fail(rc);
            Exec(db_, "ROLLBACK");
            return r;
        }
    } else {
        if (appId != kApplicationId) {
            reason = appId == 0 ? "a database of another program"
                                : "unknown application_id " + std::to_string(appId);
            return OpenResult::Invalid;
        }
        if (version > kSchemaVersion) {
            // Written by a newer game: leave it alone.
            reason = "schema version " + std::to_string(version) + " is newer than this game's";
            // Failed rather than Invalid, because Invalid would make the constructor move the
            // newer file aside.
            return OpenResult::Failed;
        }
        // Builds one "name type pk" entry per column in table order, where pk is 1 for the key
        // column and 0 for the value. Any extra, missing or reordered column changes the string
        // and fails the comparison.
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
    }

    std::string mode;
    if ((rc = QueryText(db_, "PRAGMA journal_mode = WAL", mode)) != SQLITE_OK) return fail(rc);
    if (mode != "wal")
        LogWarn("save store {}: WAL not available, using journal mode {}", file_.string(), mode);
    // This setting belongs to the connection, not the file, so it is applied at each open.
    if ((rc = Exec(db_, "PRAGMA synchronous = FULL")) != SQLITE_OK) return fail(rc);

    {
        Statement rows(db_, "SELECT key, value FROM kv");
        if (rows.prepareResult() != SQLITE_OK) return fail(rows.prepareResult());
        while ((rc = rows.Step()) == SQLITE_ROW) {
            const std::string key = rows.Text(0);
            const int64_t v = sqlite3_column_int64(rows.get(), 1);
            // The column holds 64-bit integers but the cache takes 32-bit ones. A value such as
            // 2147483648 is skipped instead of being cut down by the cast; its row stays in the
            // file.
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                LogWarn("save store {}: value {} of key '{}' is out of range, ignored", file_.string(), v,
                        key);
                continue;
            }
            cache_.SetInt(key, static_cast<int32_t>(v));
        }
        if (rc != SQLITE_DONE) return fail(rc);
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

// Renames the bad file to a name not yet taken: at time 1000, save.db becomes
// save.db.corrupt-1000, or save.db.corrupt-1000-1 if that exists. On failure reason is replaced
// and setAside_ is left alone.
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
        // SQLite finds these files by the database's name plus a suffix, so they take the new name
        // and still match the moved file. Errors here do not undo the move.
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, WithSuffix(target, side), ec);
    }
    // The shared-memory file is only an index of the log that SQLite can rebuild, so it is
    // dropped.
    std::filesystem::remove(WithSuffix(file_, "-shm"), ec);
    return true;
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const {
    return cache_.HasKey(key);
}

int32_t SqliteKeyValueStore::GetInt(std::string_view key, int32_t def) const {
    return cache_.GetInt(key, def);
}

void SqliteKeyValueStore::SetInt(std::string_view key, int32_t value) {
    // The cache is updated first, so the new value holds for this run even if the write below
    // fails.
    cache_.SetInt(key, value);
    if (!db_) return;
    // One autocommit statement: its own transaction, committed and synced when step returns.
    int rc = BindKey(upsert_, key);
    // Each step runs only if the one before returned SQLITE_OK. Success ends in SQLITE_DONE, so a
    // failed bind also reaches the log line.
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) {
        LogError("save store {}: cannot write key '{}': {}", file_.string(), key, Describe(db_, rc));
    }
    // Reset readies the statement for the next call and ends its hold on the database; clearing
    // then drops the pointer to the caller's key.
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    cache_.DeleteKey(key);
    if (!db_) return;
    int rc = BindKey(delete_, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(delete_);
    // Deleting a key that has no row also ends in SQLITE_DONE, so it is not logged as an error.
    if (rc != SQLITE_DONE) {
        LogError("save store {}: cannot delete key '{}': {}", file_.string(), key, Describe(db_, rc));
    }
    sqlite3_reset(delete_);
    sqlite3_clear_bindings(delete_);
}

}  // namespace engine
