#pragma once
// The frames of a replay as bytes. Per frame: its frame time and the input
// events fed for it. Frame times are kept only when they change (as whole
// microseconds when they are exactly that, else as the float's bits); frames
// without events are counted in runs; pointer positions are stored as the
// difference, in steps of 1/64 canvas pixel, from where the pointer was
// expected (its last position plus its last movement). A check value may
// stand before a frame: something of the game's state that a player compares
// to find where a replay went off its recording.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

// The most input events one frame keeps: more than a hand makes in 1/60 s. The recorder drops the
// rest (the game then sees what the replay holds); a file with more is refused.
inline constexpr size_t kMaxEventsPerFrame = 64;
// The most bytes the encoder spends on one frame: a run of quiet frames and a check before it,
// its frame time, its event count and 64 events of at most 16 bytes (a pointer with a new id).
inline constexpr uint64_t kMaxFrameBytes = 11 + 5 + 11 + 2 + kMaxEventsPerFrame * 16;
// More frames than anyone records (two days at 60 per second): a bad count, not a long run.
inline constexpr uint64_t kMaxReplayFrames = 10'000'000;

// A replay's frames decoded: frame i has frame time `frameTimes[i]` and the events
// events[firstEvent[i]] .. events[firstEvent[i + 1] - 1].
struct ReplayFrames {
    struct Check {
        uint32_t frame;
        uint32_t value;
    };
    std::vector<float> frameTimes;
    std::vector<uint32_t> firstEvent{0};
    std::vector<InputEvent> events;
    std::vector<Check> checks;

    size_t frameCount() const { return frameTimes.size(); }
    std::span<const InputEvent> EventsOf(size_t frame) const {
        return std::span<const InputEvent>(events).subspan(firstEvent[frame],
                                                           firstEvent[frame + 1] - firstEvent[frame]);
    }
};

class ReplayEncoder final {
  public:
    // `reserveBytes`: room kept ready, so that recording a long run seldom allocates.
    explicit ReplayEncoder(size_t reserveBytes = 256 * 1024);

    // A check value for the frame that is added next.
    void AddCheck(uint32_t value);
    void AddFrame(float frameTime, std::span<const InputEvent> events);
    // The bytes so far, ended (the encoder can go on adding afterwards).
    std::vector<uint8_t> Finish() const;

    uint64_t frames() const { return frames_; }
    size_t size() const { return bytes_.size(); }

  private:
    struct PointerState {
        int id;
        int32_t x, y, dx, dy;
    };
    void FlushIdle();
    void Put(uint8_t b) { bytes_.push_back(b); }
    void PutVarint(uint64_t v);
    void PutSigned(int64_t v);
    void PutU32(uint32_t v);
    void PutEvent(const InputEvent& e);
    PointerState& StateOf(int id);

    std::vector<uint8_t> bytes_;
    std::vector<PointerState> pointers_;
    uint64_t frames_ = 0;
    uint64_t idle_ = 0;
    bool hasTime_ = false;
    float frameTime_ = 0;
    int64_t micros_ = 0;
    int lastPointer_ = 0;
};

// Decodes what ReplayEncoder::Finish gave, refusing more than maxFrames frames (the count the
// file's trailer gives). Throws std::runtime_error saying where the bytes are bad.
ReplayFrames DecodeReplayFrames(std::span<const uint8_t> bytes, uint64_t maxFrames = kMaxReplayFrames);

}  // namespace engine
