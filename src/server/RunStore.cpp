/*
 * Turns a passing verdict into the record a store keeps, and gives stores without a queue a
 * default AddPending that throws.
 */
#include "server/RunStore.h"

#include <ctime>
#include <stdexcept>

#include "app/ReplaySetup.h"

namespace server {

// Status and verifications keep their defaults, "verified" and 1, so v must have passed.
StoredRun MakeStoredRun(const std::string& id, const std::string& player, const Verdict& v,
                        std::vector<uint8_t> replay) {
    StoredRun run;
    run.id = id;
    run.player = player;
    run.board = v.board;
    run.mode = v.report.mode;
    run.level = v.report.level;
    run.result = v.report.result;
    run.score = v.report.score;
    run.waves = v.report.wavesCleared;
    run.upgrades = v.upgrades;
    run.report = app::ComparableReport(app::ToJson(v.report)).dump();
    run.created = static_cast<int64_t>(std::time(nullptr));
    run.replay = std::move(replay);
    return run;
}

// A store whose queuesRuns is true must override this.
void RunStore::AddPending(const std::string&, const std::string&, const Submission&) {
    throw std::logic_error("this store verifies runs before it keeps them");
}

}  // namespace server
