/*
 * Records a run as its Input's tape: each frame's events and frame time go into the encoder, with
 * a check value ahead of some frames. Compose and Save take a snapshot of what the encoder holds
 * and leave it recording.
 */
#include "engine/replay/ReplayRecorder.h"

#include <bit>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/replay/ReplayFile.h"

namespace engine {

uint32_t ReplayCheck(const World& w) {
    const uint64_t draws = w.random().draws();
    // The time's exact bits are hashed, so even the smallest rounding difference changes the
    // value.
    const uint64_t time = std::bit_cast<uint64_t>(w.time());
    uint64_t h = 1469598103934665603ull;
    for (uint64_t v : {draws, time}) {
        h ^= v;
        h *= 1099511628211ull;
    }
    // Folds the upper half into the lower, so that all 64 bits count.
    return static_cast<uint32_t>(h ^ (h >> 32));
}

ReplayRecorder::ReplayRecorder(CheckFn check, int checkEvery)
    : check_(std::move(check)), checkEvery_(checkEvery > 0 ? checkEvery : kCheckEvery) {}

void ReplayRecorder::OnFrameInput(World& w, std::vector<InputEvent>& events) {
    // frames() counts the frames already added, so an interval of 60 puts checks before frames 0,
    // 60 and 120.
    if (check_ && encoder_.frames() % static_cast<uint64_t>(checkEvery_) == 0) encoder_.AddCheck(check_(w));
    // What a replay may hold: the game sees the same events the file keeps.
    if (events.size() > kMaxEventsPerFrame) {
        LogWarn("replay: a frame of {} input events; the first {} are kept", events.size(),
                kMaxEventsPerFrame);
        events.resize(kMaxEventsPerFrame);
    }
    encoder_.AddFrame(w.unscaledDeltaTime(), events);
}

std::vector<uint8_t> ReplayRecorder::Compose(const nlohmann::json& header,
                                             const nlohmann::json& trailer) const {
    return ReplayFile::Compose(header, encoder_.Finish(), trailer);
}

void ReplayRecorder::Save(const std::filesystem::path& file, const nlohmann::json& header,
                          const nlohmann::json& trailer) const {
    ReplayFile::Write(file, Compose(header, trailer));
}

}  // namespace engine
