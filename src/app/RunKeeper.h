#pragma once
// A run that the window starts in a world of its own, so that its replay
// begins at the run's first frame with the saved values of that moment and
// plays back on its own (as the score server plays it). When the run's
// level-complete or game-over panel opens, the recording so far is written to
// the last-replay files and, with online scores on, sent with the claim.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/CommandLine.h"
#include "app/OnlineScores.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/replay/ReplayRecorder.h"

namespace app {

class RunKeeper final : public engine::Component {
  public:
    RunKeeper(nlohmann::json header, RunStart start, std::vector<std::filesystem::path> files,
              std::shared_ptr<OnlineScores> online);

    engine::ReplayRecorder& recorder() { return recorder_; }
    void Update() override;
    // The replay of the run so far, with this result in its trailer.
    std::vector<uint8_t> Compose(const char* result) const;

  private:
    void Finish(const char* result);

    engine::ReplayRecorder recorder_;
    nlohmann::json header_;
    RunStart start_;
    std::vector<std::filesystem::path> files_;
    std::shared_ptr<OnlineScores> online_;
    bool finished_ = false;
};

// A fresh world for a run of the session whose world is `from`: the same save, settings file,
// sounds and online scores, the game built as `eggstorm --level N` (or --endless) would build it
// with `seed`, and a RunKeeper recording it from its first frame. `attach` (the front end's) runs
// before the scene is built. `files`: where the keeper writes the run's replay.
std::unique_ptr<engine::World> StartRunWorld(engine::World& from, const Options& session, RunStart start,
                                             uint32_t seed, const std::function<void(engine::World&)>& attach,
                                             std::vector<std::filesystem::path> files);

}  // namespace app
