#pragma once
// Where the server keeps players and runs, and how the boards are read from
// them. SqliteRunStore is the one kept in a file (the HTTP server verifies a
// run before it stores it); PostgresRunStore queues runs for any number of
// verifying workers (`eggstorm-server --verify-only`). Every method is safe to
// call from several threads.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/RunVerifier.h"
#include "server/Secrets.h"
#include "server/Submission.h"

namespace server {

struct PlayerRecord {
    std::string id;
    std::string name;
    SecretHash secret;
};

// A run as it is kept.
struct StoredRun {
    std::string id;
    std::string player;
    // "verified", or with a queueing store also "pending" and "refused".
    std::string status = "verified";
    // Of a refused run: the check that failed and why.
    std::string check, reason;
    // Times the run was verified (a queued run: exactly once).
    int32_t verifications = 1;
    // "level/<n>" or "endless".
    std::string board;
    std::string mode;
    int32_t level = 1;
    std::string result;
    int32_t score = 0;
    int32_t waves = 0;
    // The upgrades and bonuses the run started with (saved key: value).
    nlohmann::json upgrades = nlohmann::json::object();
    // The server's own report of the run (JSON).
    std::string report;
    // Seconds since 1970 (UTC).
    int64_t created = 0;
    std::vector<uint8_t> replay;
};

// One row of a board: each player's best run on it, best first (ties: the earlier run).
struct BoardRow {
    int64_t rank = 0;
    std::string player;
    std::string name;
    int32_t score = 0;
    int64_t created = 0;
    std::string run;
    nlohmann::json upgrades = nlohmann::json::object();
};

// The run `v` verified, as it is kept.
StoredRun MakeStoredRun(const std::string& id, const std::string& player, const Verdict& v,
                        std::vector<uint8_t> replay);

class RunStore {
  public:
    virtual ~RunStore() = default;

    // True when runs are kept pending for workers to verify (AddPending) instead of verified
    // before they are stored (AddRun).
    virtual bool queuesRuns() const { return false; }
    virtual void AddPending(const std::string& id, const std::string& player, const Submission& s);

    virtual void AddPlayer(const PlayerRecord& p) = 0;
    virtual std::optional<PlayerRecord> FindPlayer(const std::string& id) = 0;
    virtual void RenamePlayer(const std::string& id, const std::string& name) = 0;

    virtual void AddRun(const StoredRun& run) = 0;
    // The run (of any status) without its replay (`replay` empty), or nothing.
    virtual std::optional<StoredRun> FindRun(const std::string& id) = 0;
    // The replay of a verified run.
    virtual std::optional<std::vector<uint8_t>> ReplayOf(const std::string& id) = 0;

    // The first `limit` rows of `board`.
    virtual std::vector<BoardRow> Top(const std::string& board, int limit) = 0;
    // Up to `radius` rows either side of `player`'s row on `board` (none when the player has no
    // run on it).
    virtual std::vector<BoardRow> Around(const std::string& board, const std::string& player, int radius) = 0;
};

}  // namespace server
