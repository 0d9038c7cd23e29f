/*
 * Keeps players, runs and their replays in one SQLite database and ranks the runs of a board. The
 * constructor opens the file, sets up the connection and migrates the schema before any other
 * method can run. From then on each query method locks the mutex, prepares a Statement, binds its
 * values and steps it; the statement is finalised on return, and database errors leave as
 * std::runtime_error. Both board queries go through Rows, which joins a shared ranking query to a
 * condition on the rank. Rows and Migrate take no lock themselves.
 */
#include "server/SqliteRunStore.h"

#include <sqlite3.h>

#include <stdexcept>

namespace server {

namespace {

// The schema, one step per version: step i brings a file from version i to i + 1.
constexpr const char* kMigrations[] = {
    R"sql(
CREATE TABLE players (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  salt TEXT NOT NULL,
  hash TEXT NOT NULL,
  created INTEGER NOT NULL DEFAULT (unixepoch())
);
CREATE TABLE runs (
  id TEXT PRIMARY KEY,
  player TEXT NOT NULL REFERENCES players(id),
  board TEXT NOT NULL,
  mode TEXT NOT NULL,
  level INTEGER NOT NULL,
  result TEXT NOT NULL,
  score INTEGER NOT NULL,
  waves INTEGER NOT NULL,
  upgrades TEXT NOT NULL,
  report TEXT NOT NULL,
  created INTEGER NOT NULL,
  replay BLOB NOT NULL
);
CREATE INDEX runs_board ON runs(board, score DESC, created);
)sql",
};
// Adding a migration without raising kSchemaVersion, or the reverse, fails to compile. Migrate
// relies on this when it uses the version as an index.
static_assert(std::size(kMigrations) == SqliteRunStore::kSchemaVersion);

// One prepared statement, finalised when it goes.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) != SQLITE_OK) Fail();
    }
    // Finalising a null statement does nothing.
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, while the columns read below count from 0. SQLITE_TRANSIENT makes
    // SQLite copy the bytes during the call, so a temporary such as the dump() in AddRun may be
    // bound.
    Statement& Bind(int i, const std::string& v) {
        Check(sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int i, int64_t v) {
        Check(sqlite3_bind_int64(s_, i, v));
        return *this;
    }
    Statement& Bind(int i, const std::vector<uint8_t>& v) {
        Check(sqlite3_bind_blob(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // True while there is a row.
    bool Step() {
        // Statements that return no rows, such as an INSERT, do their work in this call and yield
        // false. A broken constraint is neither ROW nor DONE, so it throws.
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) Fail();
        return false;
    }
    std::string Text(int i) const {
        // The text is fetched before its length, so that the byte count belongs to the converted
        // text. A NULL column gives an empty string.
        const auto* p = sqlite3_column_text(s_, i);
        return p ? std::string(reinterpret_cast<const char*>(p),
                               static_cast<size_t>(sqlite3_column_bytes(s_, i)))
                 : std::string();
    }
    int64_t Int(int i) const { return sqlite3_column_int64(s_, i); }
    std::vector<uint8_t> Blob(int i) const {
        const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(s_, i));
        // SQLite returns a null pointer for a blob of length zero as well as for NULL; both become
        // an empty vector.
        return p ? std::vector<uint8_t>(p, p + sqlite3_column_bytes(s_, i)) : std::vector<uint8_t>();
    }

  private:
    void Check(int rc) {
        if (rc != SQLITE_OK) Fail();
    }
    // The message is that of the connection's latest failed call, so it has to be read before
    // another call is made on the connection.
    [[noreturn]] void Fail() { throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db_)); }
    sqlite3* db_;
    sqlite3_stmt* s_ = nullptr;
};

void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied first because SQLite allocated it and it must be freed before the
        // throw.
        const std::string why = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw std::runtime_error("database: " + why);
    }
}

nlohmann::json ParseObject(const std::string& s) {
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object. Broken text and a valid "[1]" both come back as {}.
    nlohmann::json j = nlohmann::json::parse(s, nullptr, false);
    return j.is_object() ? j : nlohmann::json::object();
}

// Each player's best run on board ?1, ranked.
constexpr const char* kRanked = R"sql(
WITH best AS (
  SELECT id, player, score, created, upgrades,
         ROW_NUMBER() OVER (PARTITION BY player ORDER BY score DESC, created, id) AS k
  FROM runs WHERE board = ?1),
ranked AS (
  SELECT id, player, score, created, upgrades, ROW_NUMBER() OVER (ORDER BY score DESC, created, id) AS rank
  FROM best WHERE k = 1)
)sql";

}  // namespace

SqliteRunStore::SqliteRunStore(const std::filesystem::path& file) : file_(file) {
    // NOMUTEX leaves out SQLite's own locking of the connection, so mutex_ is what keeps two
    // threads from using it at once.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        // A failed open can still leave a handle that must be closed. The destructor does not run
        // when a constructor throws, so both failure paths here close it themselves.
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("database " + file.string() + ": cannot open it (" + why + ")");
    }
    try {
        // Set first, so that the journal change and the migration also wait up to 5000 ms for
        // another connection's lock.
        sqlite3_busy_timeout(db_, 5000);
        // SQLite enforces foreign keys per connection and only on request. Without this, the
        // reference from runs.player to players would not be checked.
        Exec(db_, "PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON;");
        Migrate();
    } catch (const std::exception& e) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("database " + file.string() + ": " + e.what());
    }
}

SqliteRunStore::~SqliteRunStore() {
    // SQLite refuses to close a connection that has unfinalised statements; here each Statement is
    // a local that ends with its method.
    sqlite3_close(db_);
}

int SqliteRunStore::schemaVersion() {
    const std::lock_guard lock(mutex_);
    Statement s(db_, "PRAGMA user_version");
    return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

void SqliteRunStore::Migrate() {
    int version = 0;
    {
        // The inner block finalises this statement before the migration steps start.
        Statement s(db_, "PRAGMA user_version");
        if (s.Step()) version = static_cast<int>(s.Int(0));
    }
    if (version > kSchemaVersion)
        throw std::runtime_error("its schema is version " + std::to_string(version) +
                                 ", newer than this server's " + std::to_string(kSchemaVersion));
    // A new file has user_version 0, so step 0 runs, the version becomes 1 and the loop ends. A
    // file already at 1 skips the loop.
    for (; version < kSchemaVersion; ++version) {
        Exec(db_, "BEGIN IMMEDIATE");
        try {
            Exec(db_, kMigrations[version]);
            Exec(db_, ("PRAGMA user_version = " + std::to_string(version + 1)).c_str());
            Exec(db_, "COMMIT");
        } catch (...) {
            // Called directly rather than through Exec, so that a failing rollback cannot replace
            // the error being rethrown.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
}

void SqliteRunStore::AddPlayer(const PlayerRecord& p) {
    const std::lock_guard lock(mutex_);
    // `created` is left to the column's default, the current Unix time. An id that exists already
    // breaks the primary key and throws.
    Statement s(db_, "INSERT INTO players (id, name, salt, hash) VALUES (?1, ?2, ?3, ?4)");
    s.Bind(1, p.id).Bind(2, p.name).Bind(3, p.secret.salt).Bind(4, p.secret.hash).Step();
}

std::optional<PlayerRecord> SqliteRunStore::FindPlayer(const std::string& id) {
    const std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT name, salt, hash FROM players WHERE id = ?1");
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    return PlayerRecord{id, s.Text(0), {s.Text(1), s.Text(2)}};
}

void SqliteRunStore::RenamePlayer(const std::string& id, const std::string& name) {
    const std::lock_guard lock(mutex_);
    // An unknown id matches no row and passes without an error.
    Statement s(db_, "UPDATE players SET name = ?2 WHERE id = ?1");
    s.Bind(1, id).Bind(2, name).Step();
}

void SqliteRunStore::AddRun(const StoredRun& r) {
    const std::lock_guard lock(mutex_);
    // The player must already exist, or the foreign key makes the insert throw.
    Statement s(
        db_,
        "INSERT INTO runs (id, player, board, mode, level, result, score, waves, upgrades, report, created, "
        "replay) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    s.Bind(1, r.id).Bind(2, r.player).Bind(3, r.board).Bind(4, r.mode).Bind(5, r.level).Bind(6, r.result);
    s.Bind(7, r.score).Bind(8, r.waves).Bind(9, r.upgrades.dump()).Bind(10, r.report).Bind(11, r.created);
    s.Bind(12, r.replay).Step();
}

std::optional<StoredRun> SqliteRunStore::FindRun(const std::string& id) {
    const std::lock_guard lock(mutex_);
    // The replay blob is not selected, so the returned run has an empty `replay`; ReplayOf fetches
    // it. The Text and Int indexes below follow the order of these columns.
    Statement s(
        db_,
        "SELECT player, board, mode, level, result, score, waves, upgrades, report, created FROM runs "
        "WHERE id = ?1");
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    StoredRun r;
    r.id = id;
    r.player = s.Text(0);
    r.board = s.Text(1);
    r.mode = s.Text(2);
    r.level = static_cast<int32_t>(s.Int(3));
    r.result = s.Text(4);
    r.score = static_cast<int32_t>(s.Int(5));
    r.waves = static_cast<int32_t>(s.Int(6));
    r.upgrades = ParseObject(s.Text(7));
    r.report = s.Text(8);
    r.created = s.Int(9);
    return r;
}

std::optional<std::vector<uint8_t>> SqliteRunStore::ReplayOf(const std::string& id) {
    const std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT replay FROM runs WHERE id = ?1");
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    return s.Blob(0);
}

std::vector<BoardRow> SqliteRunStore::Rows(const std::string& board, const std::string& where, int64_t a,
                                           int64_t b) {
    // The caller must hold mutex_. `where` becomes part of the SQL, so it has to be fixed text
    // using ?2 and ?3, with the values bound. Ranks are distinct even for ties: if A has 900 and
    // 700 and B reaches 900 later, A is 1 and B is 2.
    const std::string sql =
        std::string(kRanked) +
        "SELECT ranked.rank, ranked.player, players.name, ranked.score, ranked.created, "
        "ranked.id, ranked.upgrades FROM ranked JOIN players ON players.id = ranked.player "
        "WHERE " +
        where + " ORDER BY ranked.rank";
    Statement s(db_, sql.c_str());
    s.Bind(1, board).Bind(2, a).Bind(3, b);
    std::vector<BoardRow> rows;
    while (s.Step())
        rows.push_back({s.Int(0), s.Text(1), s.Text(2), static_cast<int32_t>(s.Int(3)), s.Int(4), s.Text(5),
                        ParseObject(s.Text(6))});
    return rows;
}

std::vector<BoardRow> SqliteRunStore::Top(const std::string& board, int limit) {
    const std::lock_guard lock(mutex_);
    // Ranks start at 1, so a limit of 10 gives ranks 1 to 10 and a limit of 0 gives no rows.
    return Rows(board, "ranked.rank BETWEEN ?2 AND ?3", 1, limit);
}

std::vector<BoardRow> SqliteRunStore::Around(const std::string& board, const std::string& player,
                                             int radius) {
    // One lock covers both queries, so no other thread using this store can shift the ranks
    // between them.
    const std::lock_guard lock(mutex_);
    int64_t rank = 0;
    {
        Statement s(db_, (std::string(kRanked) + "SELECT rank FROM ranked WHERE player = ?2").c_str());
        s.Bind(1, board).Bind(2, player);
        if (!s.Step()) return {};
        rank = s.Int(0);
    }
    // The window may reach past either end of the board: rank 2 with radius 3 asks for -1 to 5 and
    // gets the rows from 1 to 5.
    return Rows(board, "ranked.rank BETWEEN ?2 AND ?3", rank - radius, rank + radius);
}

}  // namespace server
