#pragma once
// A run that the window starts in a world of its own, so that its replay
// begins at the run's first frame with the saved values of that moment and
// plays back on its own (as the score server plays it). When the run's
// level-complete or game-over panel opens, the recording so far is written to
// the last-replay files and, with online scores on, sent with the claim.

#include <cstdint>
#include <filesystem>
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
    // The run has been in play; it has been sent or kept with a result.
    bool started_ = false, ended_ = false;
    int leftFrames_ = 0;
};

}  // namespace app
