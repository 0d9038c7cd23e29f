/*
 * Replays a run by stepping the world with the stored frame times and answering its call for input
 * with the stored events. Step makes the player the Input's tape for one World::Step, then puts
 * the earlier tape back. inFrame_ links Step with OnFrameInput, so that next_ advances once per
 * stepped frame whichever of them does it.
 */
#include "engine/replay/ReplayPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

ReplayPlayer::ReplayPlayer(ReplayFile file, ReplayRecorder::CheckFn check)
    : file_(std::move(file)), check_(std::move(check)) {
    // ReplayFile::Parse checked it: a finite number of seconds, 0 or more.
    if (const auto it = file_.trailer.find("gameSeconds"); it != file_.trailer.end() && it->is_number())
        gameSeconds_ = it->get<double>();
}

bool ReplayPlayer::Step(World& w) {
    if (finished()) return false;
    // With 10 game seconds recorded, playback stops once the world's time exceeds 11; a negative
    // value means no limit.
    if (gameSeconds_ >= 0 && w.time() > gameSeconds_ + 1.0) {
        refusal_ =
            fmt::format("its frames go on past the {:.1f} game seconds its trailer records (frame {} of {})",
                        gameSeconds_, next_, frameCount());
        LogError("replay: {}; playback stops", refusal_);
        // Moving to the end makes finished() true, so later calls stop at once.
        next_ = file_.frames.frameCount();
        return false;
    }
    Input& input = Input::Install(w);
    InputTape* before = input.tape();
    input.SetTape(this);
    inFrame_ = true;
    w.Step(file_.frames.frameTimes[next_]);
    if (inFrame_) {
        // The frame took no input (nothing read it): its events still count as played.
        inFrame_ = false;
        ++next_;
    }
    input.SetTape(before);
    return true;
}

void ReplayPlayer::OnFrameInput(World& w, std::vector<InputEvent>& events) {
    events.clear();
    if (!inFrame_ || finished()) return;  // a frame stepped by someone else: no input
    inFrame_ = false;
    const auto& checks = file_.frames.checks;
    while (nextCheck_ < checks.size() && checks[nextCheck_].frame < next_) ++nextCheck_;
    for (; nextCheck_ < checks.size() && checks[nextCheck_].frame == next_; ++nextCheck_) {
        // Once a difference is found the check is no longer called, so offFrame_ keeps the first
        // one.
        if (offFrame_ < 0 && check_ && check_(w) != checks[nextCheck_].value) {
            offFrame_ = static_cast<int64_t>(next_);
            LogWarn("replay: the run differs from its recording from frame {} on", next_);
        }
    }
    const auto recorded = file_.frames.EventsOf(next_);
    events.insert(events.end(), recorded.begin(), recorded.end());
    ++next_;
}

}  // namespace engine
