/*
 * Turns recorded frames (a frame time and its input events) into a compact byte stream and back.
 * The encoder writes a time record only when the time changes, counts frames without events into
 * runs, and stores pointer positions as differences from a prediction. The decoder keeps the same
 * state (last time, last pointer id, each pointer's position and step) and must update it exactly
 * as the encoder does, or everything after the first mismatch decodes wrongly. It throws on
 * malformed input instead of returning part of the frames.
 */
#include "engine/replay/ReplayCodec.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

// These values are the stream format: changing one makes streams already written unreadable.
enum Op : uint8_t {
    kTimeMicros = 0x01,  // signed difference from the last whole-microsecond frame time
    kTimeBits = 0x02,    // the float's 32 bits
    kIdle = 0x03,        // a run of frames without events
    kCheck = 0x04,       // a check value for the next frame
    kEnd = 0x05,
    kFrame = 0x10,  // 0x10 + (count - 1) for 1..15 events; kFrameMany: a count follows
    kFrameMany = 0x1F,
};
constexpr int kFrameSmall = 15;

// Where a pointer not seen before is expected: the canvas's middle.
constexpr int32_t kStartX = 360 * 64, kStartY = 640 * 64;

int64_t Micros(float seconds) {
    return std::llround(static_cast<double>(seconds) * 1e6);
}
float FromMicros(int64_t us) {
    return static_cast<float>(static_cast<double>(us) / 1e6);
}
// True if the time survives the trip through whole microseconds bit for bit. 0.016f does, as
// 16000; 1.f / 60 does not, since 16667 gives back a different float. Comparing bits also turns
// down -0, which would come back as +0.
bool IsWholeMicros(float seconds) {
    return std::isfinite(seconds) && seconds >= 0 && seconds < 1e6f &&
           std::bit_cast<uint32_t>(FromMicros(Micros(seconds))) == std::bit_cast<uint32_t>(seconds);
}
// Positions are rounded to whole steps, so the differences are exact integers and rounding errors
// do not add up along a drag.
int32_t Steps(float px) {
    return static_cast<int32_t>(std::lround(px * InputEvent::kPositionSteps));
}
float FromSteps(int64_t steps) {
    return static_cast<float>(steps) / InputEvent::kPositionSteps;
}

// Reads the stream front to back; every read goes through Byte, which checks the end, so a cut-off
// stream throws.
class Reader {
  public:
    explicit Reader(std::span<const uint8_t> b) : b_(b) {}
    bool done() const { return at_ >= b_.size(); }
    size_t at() const { return at_; }
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(what + " at byte " + std::to_string(at_) + " of the frames");
    }
    uint8_t Byte() {
        if (at_ >= b_.size()) Fail("the frames end early");
        return b_[at_++];
    }
    // Seven bits a byte, lowest first, the top bit meaning that more follow: 0xAC 0x02 is 0x2C +
    // (2 << 7) = 300. The loop allows ten bytes, enough for 64 bits, and then fails.
    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = Byte();
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        Fail("a number runs too long");
    }
    // Undoes the zigzag of PutSigned: the low bit holds the sign, so 1 gives -1, 2 gives 1 and 3
    // gives -2.
    int64_t Signed() {
        const uint64_t z = Varint();
        return static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
    }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return v;
    }

  private:
    std::span<const uint8_t> b_;
    size_t at_ = 0;
};

}  // namespace

ReplayEncoder::ReplayEncoder(size_t reserveBytes) {
    bytes_.reserve(reserveBytes);
    pointers_.reserve(16);
}

void ReplayEncoder::PutVarint(uint64_t v) {
    while (v >= 0x80) {
        Put(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    Put(static_cast<uint8_t>(v));
}

// Zigzag folds the sign into the low bit, so small values of either sign stay short: -1 becomes 1
// and 1 becomes 2, where a plain cast of -1 would take ten bytes.
void ReplayEncoder::PutSigned(int64_t v) {
    PutVarint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}

void ReplayEncoder::PutU32(uint32_t v) {
    for (int i = 0; i < 4; ++i) Put(static_cast<uint8_t>(v >> (8 * i)));
}

// Writes the pending run of frames without events. It has to come before any other record, or
// those frames would be decoded after it.
void ReplayEncoder::FlushIdle() {
    if (idle_ == 0) return;
    Put(kIdle);
    PutVarint(idle_);
    idle_ = 0;
}

void ReplayEncoder::AddCheck(uint32_t value) {
    FlushIdle();
    Put(kCheck);
    PutU32(value);
}

// The reference may dangle once another id is added, as push_back can move the vector; use it only
// within one event.
ReplayEncoder::PointerState& ReplayEncoder::StateOf(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return p;
    pointers_.push_back({id, kStartX, kStartY, 0, 0});
    return pointers_.back();
}

void ReplayEncoder::PutEvent(const InputEvent& e) {
    const auto kind = static_cast<uint8_t>(e.kind);
    switch (e.kind) {
        case InputKind::Pointer: {
            const bool newId = e.id != lastPointer_;
            // Head byte: kind in the low three bits, phase from bit 3, and 0x40 when a pointer id
            // follows. Leaving out a repeated id saves bytes while one finger drags.
            Put(static_cast<uint8_t>(kind | static_cast<uint8_t>(e.phase) << 3 | (newId ? 0x40 : 0)));
            if (newId) PutSigned(e.id);
            lastPointer_ = e.id;
            PointerState& p = StateOf(e.id);
            const int32_t x = Steps(e.pos.x), y = Steps(e.pos.y);
            const bool moved = e.phase == TouchPhase::Moved;
            // A moving pointer is expected to repeat its last step, so only the deviation is
            // stored: moves from 100 to 110 to 121 write 10, then 121 - 110 - 10 = 1. Other phases
            // store the plain difference from the last position.
            PutSigned(int64_t{x} - p.x - (moved ? p.dx : 0));
            PutSigned(int64_t{y} - p.y - (moved ? p.dy : 0));
            // Any phase but Moved resets the step, so a new drag does not start with the speed of
            // the last one.
            p.dx = moved ? x - p.x : 0;
            p.dy = moved ? y - p.y : 0;
            p.x = x;
            p.y = y;
            return;
        }
        case InputKind::Key:
            Put(static_cast<uint8_t>(kind | (e.down ? 0x08 : 0)));
            Put(static_cast<uint8_t>(e.key));
            return;
        case InputKind::Focus:
            Put(static_cast<uint8_t>(kind | (e.down ? 0x08 : 0)));
            return;
        case InputKind::Wheel:
            Put(kind);
            // Stored as raw float bits, so the value comes back exactly.
            PutU32(std::bit_cast<uint32_t>(e.pos.y));
            return;
        case InputKind::Stick:
            Put(kind);
            PutU32(std::bit_cast<uint32_t>(e.pos.x));
            PutU32(std::bit_cast<uint32_t>(e.pos.y));
            return;
    }
}

void ReplayEncoder::AddFrame(float frameTime, std::span<const InputEvent> events) {
    ++frames_;
    // Bits are compared, not values, so that +0 and -0 count as different times and replay
    // exactly.
    if (!hasTime_ || std::bit_cast<uint32_t>(frameTime) != std::bit_cast<uint32_t>(frameTime_)) {
        // The pending run belongs to the old frame time, so it must be written before the new one.
        FlushIdle();
        if (IsWholeMicros(frameTime)) {
            const int64_t us = Micros(frameTime);
            Put(kTimeMicros);
            PutSigned(us - micros_);
            // Moves only with whole-microsecond times; a kTimeBits record leaves it alone, and the
            // decoder does the same.
            micros_ = us;
        } else {
            Put(kTimeBits);
            PutU32(std::bit_cast<uint32_t>(frameTime));
        }
        hasTime_ = true;
        frameTime_ = frameTime;
    }
    if (events.empty()) {
        // Writes nothing yet: a hundred such frames at one time end up as a single kIdle record
        // with the count 100.
        ++idle_;
        return;
    }
    FlushIdle();
    if (events.size() <= kFrameSmall) {
        // One event gives 0x10 and fifteen give 0x1E, which leaves 0x1F free for kFrameMany.
        Put(static_cast<uint8_t>(kFrame + events.size() - 1));
    } else {
        Put(kFrameMany);
        PutVarint(events.size());
    }
    for (const InputEvent& e : events) PutEvent(e);
}

// Works on a copy and leaves idle_ as it is, so frames can still be added afterwards and Finish
// called again.
std::vector<uint8_t> ReplayEncoder::Finish() const {
    std::vector<uint8_t> out(bytes_);
    if (idle_ > 0) {
        out.push_back(kIdle);
        for (uint64_t v = idle_;; v >>= 7) {
            out.push_back(static_cast<uint8_t>(v >= 0x80 ? (v | 0x80) : v));
            if (v < 0x80) break;
        }
    }
    out.push_back(kEnd);
    return out;
}

ReplayFrames DecodeReplayFrames(std::span<const uint8_t> bytes, uint64_t maxFrames) {
    // The caller can lower the built-in limit but not raise it.
    const uint64_t kMaxFrames = std::min(maxFrames, kMaxReplayFrames);
    ReplayFrames f;
    Reader r(bytes);
    struct Pointer {
        int id;
        int64_t x, y, dx, dy;
    };
    std::vector<Pointer> pointers;
    // Must start unseen pointers at the same place, with the same zero step, as the encoder's
    // StateOf.
    auto stateOf = [&](int id) -> Pointer& {
        for (auto& p : pointers)
            if (p.id == id) return p;
        pointers.push_back({id, kStartX, kStartY, 0, 0});
        return pointers.back();
    };
    bool hasTime = false;
    float frameTime = 0;
    int64_t micros = 0;
    int lastPointer = 0;
    auto addFrame = [&] {
        if (!hasTime) r.Fail("a frame comes before any frame time");
        if (f.frameTimes.size() >= kMaxFrames)
            r.Fail("more frames than the " + std::to_string(kMaxFrames) + " it claims");
        f.frameTimes.push_back(frameTime);
        // Records the event total with this frame's events included, so it has to run after they
        // are read.
        f.firstEvent.push_back(static_cast<uint32_t>(f.events.size()));
    };
    auto readEvent = [&] {
        const uint8_t head = r.Byte();
        InputEvent e;
        const uint8_t kind = head & 0x07;
        if (kind > static_cast<uint8_t>(InputKind::Wheel)) r.Fail("an event of an unknown kind");
        e.kind = static_cast<InputKind>(kind);
        switch (e.kind) {
            case InputKind::Pointer: {
                const uint8_t phase = (head >> 3) & 0x07;
                // Stationary is refused along with values past the last phase, so it never reaches
                // the decoded events.
                if (phase > static_cast<uint8_t>(TouchPhase::Canceled) ||
                    phase == static_cast<uint8_t>(TouchPhase::Stationary))
                    r.Fail("a pointer event has an unknown phase");
                e.phase = static_cast<TouchPhase>(phase);
                if (head & 0x40) {
                    const int64_t id = r.Signed();
                    if (id < -1000000 || id > 1000000) r.Fail("a pointer id is out of range");
                    lastPointer = static_cast<int>(id);
                }
                e.id = lastPointer;
                Pointer& p = stateOf(e.id);
                const bool moved = e.phase == TouchPhase::Moved;
                // The encoder's prediction plus the stored deviation; x must be read before y, as
                // they were written.
                const int64_t x = p.x + (moved ? p.dx : 0) + r.Signed();
                const int64_t y = p.y + (moved ? p.dy : 0) + r.Signed();
                // Checked before the position is kept, so the differences and sums built on it
                // stay far from overflowing 64 bits.
                if (x < -(int64_t{1} << 30) || x > (int64_t{1} << 30) || y < -(int64_t{1} << 30) ||
                    y > (int64_t{1} << 30))
                    r.Fail("a pointer position is out of range");
                p.dx = moved ? x - p.x : 0;
                p.dy = moved ? y - p.y : 0;
                p.x = x;
                p.y = y;
                e.pos = {FromSteps(x), FromSteps(y)};
                break;
            }
            case InputKind::Key: {
                e.down = (head & 0x08) != 0;
                const uint8_t k = r.Byte();
                if (k >= static_cast<uint8_t>(Key::Count)) r.Fail("a key code is out of range");
                e.key = static_cast<Key>(k);
                break;
            }
            case InputKind::Focus:
                e.down = (head & 0x08) != 0;
                break;
            case InputKind::Wheel:
                e.pos.y = std::bit_cast<float>(r.U32());
                if (!std::isfinite(e.pos.y)) r.Fail("a wheel turn is not a number");
                break;
            case InputKind::Stick:
                e.pos.x = std::bit_cast<float>(r.U32());
                e.pos.y = std::bit_cast<float>(r.U32());
                // Written as a negated <= so that NaN, for which every comparison is false, fails
                // as well.
                if (!(std::fabs(e.pos.x) <= 1.f && std::fabs(e.pos.y) <= 1.f))
                    r.Fail("a stick value is out of range");
                break;
        }
        f.events.push_back(e);
    };

    for (;;) {
        const uint8_t op = r.Byte();
        if (op == kEnd) break;
        switch (op) {
            case kTimeMicros:
                micros += r.Signed();
                if (micros < 0 || micros > 10'000'000) r.Fail("a frame time is out of range");
                frameTime = FromMicros(micros);
                hasTime = true;
                break;
            case kTimeBits:
                frameTime = std::bit_cast<float>(r.U32());
                if (!std::isfinite(frameTime) || frameTime < 0) r.Fail("a frame time is not a number");
                hasTime = true;
                break;
            case kIdle: {
                const uint64_t n = r.Varint();
                if (n == 0) r.Fail("a run of frames has a bad length");
                // Checked before the inserts, because a few bytes can claim a huge run and would
                // otherwise allocate for it. The subtraction cannot wrap, as no more than
                // kMaxFrames are ever stored.
                if (n > kMaxFrames - f.frameTimes.size())
                    r.Fail("a run of frames has a bad length (more frames than the " +
                           std::to_string(kMaxFrames) + " it claims)");
                if (!hasTime) r.Fail("a frame comes before any frame time");
                f.frameTimes.insert(f.frameTimes.end(), n, frameTime);
                // Frames without events add none, so the whole run repeats the current event
                // total.
                f.firstEvent.insert(f.firstEvent.end(), n, static_cast<uint32_t>(f.events.size()));
                break;
            }
            case kCheck:
                // The number of frames read so far is the index of the next one, the frame the
                // check belongs to.
                f.checks.push_back({static_cast<uint32_t>(f.frameTimes.size()), r.U32()});
                break;
            default: {
                if (op < kFrame || op > kFrameMany) r.Fail("an unknown record " + std::to_string(op));
                // A small frame carries its count in the op: 0x12 means 0x12 - 0x10 + 1 = 3
                // events.
                const uint64_t count = op == kFrameMany ? r.Varint() : uint64_t{op} - kFrame + 1u;
                if (count == 0 || count > kMaxEventsPerFrame)
                    r.Fail("a frame has " + std::to_string(count) + " events; at most " +
                           std::to_string(kMaxEventsPerFrame) + " are kept");
                for (uint64_t i = 0; i < count; ++i) readEvent();
                addFrame();
                break;
            }
        }
    }
    // kEnd must be the last byte, so a stream with anything after it is refused whole.
    if (!r.done()) r.Fail("bytes follow the end of the frames");
    return f;
}

}  // namespace engine
