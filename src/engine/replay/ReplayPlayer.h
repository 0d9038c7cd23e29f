#pragma once
// Plays a replay's frames back: each Step runs one frame of the world with the
// recorded frame time, and as the world's Input takes that frame's input (it
// is the Input's tape meanwhile) the recorded events replace whatever was fed
// live. Where the recording kept a check value, the player compares its own
// and remembers the first frame that differs.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayRecorder.h"

namespace engine {

class World;

class ReplayPlayer final : public InputTape {
  public:
    explicit ReplayPlayer(ReplayFile file, ReplayRecorder::CheckFn check = ReplayCheck);
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Runs the next recorded frame of `w` (whose Input must be installed). False, doing
    // nothing, once every frame has been played, or once the world's game time has gone more
    // than a second past the game seconds the trailer records (refusal() says so).
    bool Step(World& w);
    // Why playback stopped before the last frame; empty while it has not.
    const std::string& refusal() const { return refusal_; }
    bool finished() const { return next_ >= file_.frames.frameCount(); }
    // The frame time of the frame Step runs next (0 when finished).
    float nextFrameTime() const { return finished() ? 0.f : file_.frames.frameTimes[next_]; }
    // Frames played so far, and in all.
    uint64_t frame() const { return next_; }
    uint64_t frameCount() const { return file_.frames.frameCount(); }
    // The first frame at which the run differed from its recording (-1: none so far). After it
    // the replay shows another run than the one recorded.
    int64_t offFrame() const { return offFrame_; }
    const ReplayFile& file() const { return file_; }

    void OnFrameInput(World& w, std::vector<InputEvent>& events) override;

  private:
    ReplayFile file_;
    ReplayRecorder::CheckFn check_;
    size_t next_ = 0;
    size_t nextCheck_ = 0;
    int64_t offFrame_ = -1;
    bool inFrame_ = false;
    double gameSeconds_ = -1;  // the trailer's "gameSeconds"; -1: none recorded
    std::string refusal_;
};

}  // namespace engine
