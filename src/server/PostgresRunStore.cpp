/*
 * Keeps players and runs in PostgreSQL, each operation in a transaction on the store's one
 * connection. A run enters either pending, to be claimed and judged later within a single
 * transaction, or already verified; only verified runs reach the boards. Ranks are worked out by
 * each board query and not stored. Nothing written counts until the commit, so an exception before
 * it leaves the database as it was.
 */
#include "server/PostgresRunStore.h"

#include <pqxx/pqxx>

#include <stdexcept>

#include "server/RunVerifier.h"

namespace server {

struct PostgresConnection {
    explicit PostgresConnection(const std::string& url) : c(url) {}
    pqxx::connection c;
};

namespace {

// The schema, one step per version: step i brings a database from version i to i + 1.
constexpr const char* kMigrations[] = {
    R"sql(
CREATE TABLE players (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  salt TEXT NOT NULL,
  hash TEXT NOT NULL,
  created BIGINT NOT NULL DEFAULT extract(epoch FROM now())::bigint
);
CREATE TABLE runs (
  id TEXT PRIMARY KEY,
  player TEXT NOT NULL REFERENCES players(id),
  status TEXT NOT NULL,
  claim TEXT NOT NULL,
  board TEXT NOT NULL DEFAULT '',
  mode TEXT NOT NULL DEFAULT '',
  level INTEGER NOT NULL DEFAULT 0,
  result TEXT NOT NULL DEFAULT '',
  score INTEGER NOT NULL DEFAULT 0,
  waves INTEGER NOT NULL DEFAULT 0,
  upgrades TEXT NOT NULL DEFAULT '{}',
  report TEXT NOT NULL DEFAULT '{}',
  failed_check TEXT NOT NULL DEFAULT '',
  reason TEXT NOT NULL DEFAULT '',
  verifications INTEGER NOT NULL DEFAULT 0,
  worker TEXT NOT NULL DEFAULT '',
  created BIGINT NOT NULL,
  replay BYTEA NOT NULL
);
CREATE INDEX runs_pending ON runs(created, id) WHERE status = 'pending';
CREATE INDEX runs_board ON runs(board, score DESC, created) WHERE status = 'verified';
)sql",
};
// Adding a step without raising kSchemaVersion, or the reverse, fails to compile; Migrate indexes
// the array by version.
static_assert(std::size(kMigrations) == PostgresRunStore::kSchemaVersion);

// Any number of servers may start at once; one migrates while the others wait.
constexpr int64_t kMigrationLock = 0x45676753;  // "EggS"

// Each player's best verified run on board $1, ranked.
constexpr const char* kRanked = R"sql(
WITH best AS (
  SELECT id, player, score, created, upgrades,
         ROW_NUMBER() OVER (PARTITION BY player ORDER BY score DESC, created, id) AS k
  FROM runs WHERE board = $1 AND status = 'verified'),
ranked AS (
  SELECT id, player, score, created, upgrades, ROW_NUMBER() OVER (ORDER BY score DESC, created, id) AS rank
  FROM best WHERE k = 1)
)sql";

// Text that is not JSON, or is JSON of another kind such as a list, becomes {} instead of an
// exception, so one bad column does not fail a whole board.
nlohmann::json ParseObject(const std::string& s) {
    nlohmann::json j = nlohmann::json::parse(s, nullptr, false);
    return j.is_object() ? j : nlohmann::json::object();
}

pqxx::binarystring Bytes(const std::vector<uint8_t>& v) {
    return pqxx::binarystring(v.data(), v.size());
}

int64_t Now() {
    return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

PostgresRunStore::PostgresRunStore(const std::string& url) {
    try {
        db_ = std::make_unique<PostgresConnection>(url);
        Migrate();
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("database (PostgreSQL): ") + e.what());
    }
}

// Defined here because unique_ptr must see the whole PostgresConnection to delete it.
PostgresRunStore::~PostgresRunStore() = default;

void PostgresRunStore::Migrate() {
    pqxx::work t(db_->c);
    // The lock lasts until this transaction ends, so a server that waited here then reads the
    // version the first one committed.
    t.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
    t.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    const pqxx::result r = t.exec("SELECT max(version) FROM schema_version");
    // max() over an empty table still gives one row, holding NULL: a new database counts as
    // version 0.
    int version = r[0][0].is_null() ? 0 : r[0][0].as<int>();
    if (version > kSchemaVersion)
        throw std::runtime_error("the schema is version " + std::to_string(version) +
                                 ", newer than this server's " + std::to_string(kSchemaVersion));
    // From version 0, step 0 runs and 1 is recorded. Steps and version rows share the transaction,
    // so a failing step undoes them all.
    for (; version < kSchemaVersion; ++version) {
        t.exec(kMigrations[version]);
        t.exec_params("INSERT INTO schema_version (version) VALUES ($1)", version + 1);
    }
    t.commit();
}

// Columns left out take their schema defaults, such as an empty board and 0 verifications, until
// VerifyNext writes the verdict. A repeated id or an unknown player breaks a key constraint and
// throws.
void PostgresRunStore::AddPending(const std::string& id, const std::string& player, const Submission& s) {
    const std::lock_guard lock(mutex_);
    pqxx::work t(db_->c);
    t.exec_params(
        "INSERT INTO runs (id, player, status, claim, created, replay) VALUES ($1, $2, 'pending', $3, $4, "
        "$5)",
        id, player, ClaimJson(s.claim).dump(), Now(), Bytes(s.replay));
    t.commit();
}

// The chosen row stays locked from the SELECT to the commit, through the whole replay. If anything
// throws on the way, the rollback leaves the run pending for another try. The mutex is held as
// long, so other calls on this store wait for the verdict.
bool PostgresRunStore::VerifyNext(const RunVerifier& verifier, const std::string& worker) {
    const std::lock_guard lock(mutex_);
    pqxx::work t(db_->c);
    const pqxx::result r = t.exec(
        "SELECT id, player, claim, replay FROM runs WHERE status = 'pending' ORDER BY created, id LIMIT 1 "
        "FOR UPDATE SKIP LOCKED");
    if (r.empty()) return false;
    const std::string id = r[0][0].as<std::string>();
    Submission s;
    const pqxx::binarystring replay(r[0][3]);
    s.replay.assign(replay.data(), replay.data() + replay.size());
    std::string reason;
    Verdict v;
    // A claim that cannot be read is refused without playing the replay: v.verified starts false,
    // so control goes to the refusal below.
    if (!ParseClaim(ParseObject(r[0][2].as<std::string>()), s.claim, reason)) {
        v.check = "claim";
        v.reason = reason;
    } else {
        v = verifier.Verify(s);
    }
    if (v.verified) {
        // The replay is left empty because the row already has it. The created time set by
        // MakeStoredRun is not written either: the row keeps its submission time, which decides
        // ties on the boards.
        const StoredRun run = MakeStoredRun(id, r[0][1].as<std::string>(), v, {});
        t.exec_params(
            "UPDATE runs SET status = 'verified', board = $2, mode = $3, level = $4, result = $5, score = "
            "$6, "
            "waves = $7, upgrades = $8, report = $9, verifications = verifications + 1, worker = $10 WHERE "
            "id = $1",
            id, run.board, run.mode, run.level, run.result, run.score, run.waves, run.upgrades.dump(),
            run.report, worker);
    } else {
        // The row and its replay stay, but the status bars the run from kRanked and ReplayOf.
        t.exec_params(
            "UPDATE runs SET status = 'refused', failed_check = $2, reason = $3, verifications = "
            "verifications + 1, "
            "worker = $4 WHERE id = $1",
            id, v.check, v.reason, worker);
    }
    t.commit();
    return true;
}

void PostgresRunStore::AddPlayer(const PlayerRecord& p) {
    const std::lock_guard lock(mutex_);
    pqxx::work t(db_->c);
    t.exec_params("INSERT INTO players (id, name, salt, hash) VALUES ($1, $2, $3, $4)", p.id, p.name,
                  p.secret.salt, p.secret.hash);
    t.commit();
}

std::optional<PlayerRecord> PostgresRunStore::FindPlayer(const std::string& id) {
    const std::lock_guard lock(mutex_);
    pqxx::work t(db_->c);
    const pqxx::result r = t.exec_params("SELECT name, salt, hash FROM players WHERE id = $1", id);
    if (r.empty()) return std::nullopt;
    return PlayerRecord{
        id, r[0][0].as<std::string>(), {r[0][1].as<std::string>(), r[0][2].as<std::string>()}};
}

// Boards join the name by player id, so a new name shows on older runs at once. An unknown id
// changes no row and raises no error.
void PostgresRunStore::RenamePlayer(const std::string& id, const std::string& name) {
    const std::lock_guard lock(mutex_);
    pqxx::work t(db_->c);
    t.exec_params("UPDATE players SET name = $2 WHERE id = $1", id, name);
    t.commit();
}

// For a run verified beforehand: the claim is a bare {} and verifications starts at 1.
void PostgresRunStore::AddRun(const StoredRun& r) {
    const std::lock_guard lock(mutex_);
    pqxx::work t(db_->c);
    t.exec_params(
        "INSERT INTO runs (id, player, status, claim, board, mode, level, result, score, waves, upgrades, "
        "report, "
        "verifications, created, replay) VALUES ($1, $2, 'verified', '{}', $3, $4, $5, $6, $7, $8, $9, $10, "
        "1, $11, "
        "$12)",
        r.id, r.player, r.board, r.mode, r.level, r.result, r.score, r.waves, r.upgrades.dump(), r.report,
        r.created, Bytes(r.replay));
    t.commit();
}

std::optional<StoredRun> PostgresRunStore::FindRun(const std::string& id) {
    const std::lock_guard lock(mutex_);
    pqxx::work t(db_->c);
    const pqxx::result q = t.exec_params(
        "SELECT player, status, board, mode, level, result, score, waves, upgrades, report, failed_check, "
        "reason, "
        "verifications, created FROM runs WHERE id = $1",
        id);
    if (q.empty()) return std::nullopt;
    // Fields are read by position, so the SELECT list and these indexes must change together. A
    // pending run shows the column defaults, such as level 0.
    const pqxx::row f = q[0];
    StoredRun r;
    r.id = id;
    r.player = f[0].as<std::string>();
    r.status = f[1].as<std::string>();
    r.board = f[2].as<std::string>();
    r.mode = f[3].as<std::string>();
    r.level = f[4].as<int32_t>();
    r.result = f[5].as<std::string>();
    r.score = f[6].as<int32_t>();
    r.waves = f[7].as<int32_t>();
    r.upgrades = ParseObject(f[8].as<std::string>());
    r.report = f[9].as<std::string>();
    r.check = f[10].as<std::string>();
    r.reason = f[11].as<std::string>();
    r.verifications = f[12].as<int32_t>();
    r.created = f[13].as<int64_t>();
    return r;
}

std::optional<std::vector<uint8_t>> PostgresRunStore::ReplayOf(const std::string& id) {
    const std::lock_guard lock(mutex_);
    pqxx::work t(db_->c);
    const pqxx::result r = t.exec_params("SELECT replay FROM runs WHERE id = $1 AND status = 'verified'", id);
    if (r.empty()) return std::nullopt;
    const pqxx::binarystring b(r[0][0]);
    return std::vector<uint8_t>(b.data(), b.data() + b.size());
}

// Callers must hold mutex_ and have no transaction open, as a connection takes one at a time.
// kRanked uses $1 for the board, so the rank bounds, both included, are $2 and $3. Equal scores
// still get different ranks: of two players at 900, the earlier run is 1 and the later 2.
std::vector<BoardRow> PostgresRunStore::Rows(const std::string& board, int64_t from, int64_t to) {
    pqxx::work t(db_->c);
    const pqxx::result r = t.exec_params(
        std::string(kRanked) +
            "SELECT ranked.rank, ranked.player, players.name, ranked.score, ranked.created, ranked.id, "
            "ranked.upgrades FROM ranked JOIN players ON players.id = ranked.player "
            "WHERE ranked.rank BETWEEN $2 AND $3 ORDER BY ranked.rank",
        board, from, to);
    std::vector<BoardRow> rows;
    for (const pqxx::row& f : r)
        rows.push_back({f[0].as<int64_t>(), f[1].as<std::string>(), f[2].as<std::string>(),
                        f[3].as<int32_t>(), f[4].as<int64_t>(), f[5].as<std::string>(),
                        ParseObject(f[6].as<std::string>())});
    return rows;
}

std::vector<BoardRow> PostgresRunStore::Top(const std::string& board, int limit) {
    const std::lock_guard lock(mutex_);
    return Rows(board, 1, limit);
}

std::vector<BoardRow> PostgresRunStore::Around(const std::string& board, const std::string& player,
                                               int radius) {
    const std::lock_guard lock(mutex_);
    int64_t rank = 0;
    {
        // The block ends this transaction before Rows opens its own on the same connection.
        pqxx::work t(db_->c);
        const pqxx::result r =
            t.exec_params(std::string(kRanked) + "SELECT rank FROM ranked WHERE player = $2", board, player);
        if (r.empty()) return {};
        rank = r[0][0].as<int64_t>();
    }
    // Bounds past either end need no clamping: rank 2 with radius 3 asks for -1 to 5 and gets at
    // most ranks 1 to 5.
    return Rows(board, rank - radius, rank + radius);
}

}  // namespace server
