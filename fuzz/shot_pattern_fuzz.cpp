// libFuzzer harness for the bullet-pattern parser: any bytes parse into a program that keeps
// the limits and whose repeats match, or fail with a reason; never an exception.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/shots/ShotPattern.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::ShotLimits;
    using engine::ShotOp;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::ShotParseResult r = engine::ParseShotPattern(text);
    if (!r.ok()) {
        if (r.error.reason.empty()) std::abort();
        return 0;
    }
    const engine::ShotPattern& p = *r.pattern;
    // A repeat takes two ops, a Repeat and its EndRepeat, so a program may hold up to twice as
    // many ops as the step limit.
    if (p.ops.empty() || p.ops.size() > static_cast<size_t>(ShotLimits::kMaxSteps) * 2) std::abort();
    if (p.depth < 0 || p.depth > ShotLimits::kMaxDepth + 1) std::abort();
    // The comparison is negated so that NaN fails too: NaN >= x is false, while a plain
    // cycleSeconds < minimum would let it through. The bullet bound below works the same way, with
    // 1e-6 allowed for rounding.
    if (!(p.cycleSeconds >= ShotLimits::kMinCycleSeconds) || !std::isfinite(p.cycleSeconds)) std::abort();
    if (!(p.cycleBullets <= ShotLimits::kMaxBulletsPerSecond * p.cycleSeconds + 1e-6)) std::abort();
    // Indices of the repeats still open, innermost last. For Repeat, Fire, EndRepeat the stack
    // holds 0 after the first op, and the EndRepeat at index 2 must carry arg 0 to empty it.
    std::vector<size_t> open;
    for (size_t i = 0; i < p.ops.size(); ++i) {
        const ShotOp& op = p.ops[i];
        switch (op.kind) {
            case ShotOp::Kind::Fire:
                if (op.arg < 0 || static_cast<size_t>(op.arg) >= p.fires.size()) std::abort();
                break;
            case ShotOp::Kind::Wait:
                if (!(op.seconds >= 0) || !std::isfinite(op.seconds)) std::abort();
                break;
            case ShotOp::Kind::Repeat:
                if (op.arg < 1 || op.arg > ShotLimits::kMaxTimes) std::abort();
                open.push_back(i);
                // The depth the parser states must cover the nesting found here.
                if (open.size() > static_cast<size_t>(p.depth)) std::abort();
                break;
            case ShotOp::Kind::EndRepeat:
                if (open.empty() || static_cast<size_t>(op.arg) != open.back()) std::abort();
                open.pop_back();
                break;
        }
    }
    // A repeat left open would have no EndRepeat to jump back from.
    if (!open.empty()) std::abort();
    for (const engine::ShotFire& f : p.fires) {
        if (f.count < 1 || f.count > ShotLimits::kMaxCount) std::abort();
        for (const float v : {f.spread, f.angle, f.start, f.jitter, f.speedMin, f.speedMax, f.accel,
                              f.minSpeed, f.maxSpeed, f.turn, f.offset})
            if (!std::isfinite(v)) std::abort();
    }
    return 0;
}
