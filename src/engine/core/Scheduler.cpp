/*
 * Keeps two lists for the World, timed method calls and coroutine routines, and runs what has come
 * due in RunTimedCalls and ResumeRoutines. The code they run may add or cancel entries, so both
 * loops go by index over the count at their start, and a cancelled entry stays in place until a
 * sweep after the loop. While a timed call or an ended game-time wait runs, the world's eventTime
 * is the moment it was due, not the frame's time, which keeps chained delays from drifting with
 * the frame rate. Slots own the root coroutine frames.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Scheduler::~Scheduler() {
    Clear();
}

void Scheduler::Invoke(Component* owner, uint32_t method, float delay, float rate, bool repeating) {
    // A zero or negative rate would repeat forever within one frame.
    if (repeating && rate < 1e-4f) rate = 1e-4f;
    // Counted from eventTime, so a call due at 1.00 that runs in a frame at 1.02 and invokes again
    // with delay 0.5 is due at 1.50, not 1.52.
    calls_.push_back({owner, method, world_.eventTime() + std::max(0.f, delay), rate, repeating, false});
}

void Scheduler::Cancel(Component* owner, uint32_t method) {
    // Marks without erasing, because RunTimedCalls may be walking this vector; a dead entry no
    // longer runs and is erased at the end of that pass.
    for (auto& c : calls_)
        if (c.owner == owner && c.method == method && !c.dead) c.dead = callsDirty_ = true;
}

void Scheduler::CancelAll(Component* owner) {
    for (auto& c : calls_)
        if (c.owner == owner && !c.dead) c.dead = callsDirty_ = true;
}

bool Scheduler::IsInvoking(const Component* owner, uint32_t method) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const TimedCall& c) { return !c.dead && c.owner == owner && c.method == method; });
}

bool Scheduler::IsInvokingAny(const Component* owner) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const TimedCall& c) { return !c.dead && c.owner == owner; });
}

size_t Scheduler::timedCallCount() const {
    return static_cast<size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const TimedCall& c) { return !c.dead; }));
}

void Scheduler::RunTimedCalls() {
    const double now = world_.time();
    const size_t n = calls_.size();
    for (size_t i = 0; i < n; ++i) {
        // Bound the catch-up so that a stalled frame cannot hang the game.
        for (int guard = 0; guard < 1000; ++guard) {
            TimedCall& c = calls_[i];
            if (c.dead || c.due > now + 1e-9) break;
            // Copied out first: the method may add calls and reallocate the vector, leaving c
            // dangling.
            const double due = c.due;
            Component* owner = c.owner;
            const uint32_t method = c.method;
            if (c.repeating) {
                // Moved on before the call, so the method can cancel its own repeats. With rate
                // 0.25, due 1.0 and now 1.6 it runs for 1.0, 1.25 and 1.5 and leaves 1.75.
                c.due += c.rate;
            } else {
                c.dead = callsDirty_ = true;
            }
            world_.eventTime_ = due;
            owner->CallMethod(method);
            world_.eventTime_ = world_.time();
        }
    }
    if (callsDirty_) {
        std::erase_if(calls_, [](const TimedCall& c) { return c.dead; });
        callsDirty_ = false;
    }
}

RoutineId Scheduler::Start(Component* owner, Routine r) {
    if (!r.Valid()) return {};
    Routine::Handle h = r.Release();
    auto& p = h.promise();
    p.root = h;
    p.leaf = h;
    p.world = &world_;
    const uint32_t id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    slots_.push_back({owner, h, id, false});
    // Runs the body up to its first wait before Start returns; a routine that ends there is freed
    // at once.
    Resume(slots_.size() - 1, h);
    return {id};
}

bool Scheduler::IsOnStack(uint32_t id) const {
    return std::find(running_.begin(), running_.end(), id) != running_.end();
}

// Destroys the frame but leaves the empty slot in place, so the indices ResumeRoutines works with
// stay right until Compact.
void Scheduler::Free(Slot& s) {
    if (s.root) s.root.destroy();
    s.root = {};
    s.owner = nullptr;
    slotsDirty_ = true;
}

void Scheduler::Stop(RoutineId id) {
    for (auto& s : slots_) {
        if (s.id != id.value || !s.root) continue;
        s.stopped = true;
        // A running coroutine cannot be destroyed from inside; Resume frees it once control comes
        // back.
        if (!IsOnStack(s.id)) Free(s);
        return;
    }
}

void Scheduler::StopAll(Component* owner) {
    for (auto& s : slots_) {
        if (s.owner != owner || !s.root) continue;
        s.stopped = true;
        if (!IsOnStack(s.id)) Free(s);
    }
}

bool Scheduler::IsRunning(RoutineId id) const {
    return std::any_of(slots_.begin(), slots_.end(),
                       [&](const Slot& s) { return s.id == id.value && s.root && !s.stopped; });
}

size_t Scheduler::routineCount() const {
    return static_cast<size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.root && !s.stopped; }));
}

bool Scheduler::Ready(const Routine::promise_type& p) const {
    switch (p.wait) {
        case WaitKind::GameTime:
            return world_.time() + 1e-9 >= p.wakeAt;
        case WaitKind::RealTime:
            return world_.unscaledTime() + 1e-9 >= p.wakeAt;
        case WaitKind::Until:
            return p.pred(p.predCtx);
        case WaitKind::Frame:
            return world_.frameCount() > p.frame;
        case WaitKind::None:
            return true;
    }
    return true;
}

void Scheduler::Resume(size_t slotIndex, Routine::Handle leaf) {
    // The id finds the slot again afterwards, since a Slot reference may dangle once the routine
    // has started others.
    const uint32_t id = slots_[slotIndex].id;
    running_.push_back(id);
    leaf.resume();
    running_.pop_back();
    world_.eventTime_ = world_.time();
    // The vector may have grown while the routine ran.
    for (size_t i = std::min(slotIndex, slots_.size() - 1);; --i) {
        Slot& s = slots_[i];
        if (s.id == id) {
            if (s.root && (s.stopped || s.root.done())) Free(s);
            break;
        }
        if (i == 0) break;
    }
}

void Scheduler::ResumeRoutines() {
    const size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i) {
        Slot& s = slots_[i];
        if (!s.root || s.stopped) continue;
        Routine::Handle leaf = s.root.promise().leaf;
        auto& p = leaf.promise();
        if (!Ready(p)) continue;
        if (p.wait == WaitKind::GameTime) {
            auto& rp = s.root.promise();
            rp.lastDue = p.wakeAt;
            rp.lastDueFrame = world_.frameCount();
            world_.eventTime_ = p.wakeAt;
        }
        p.wait = WaitKind::None;
        Resume(i, leaf);
    }
    Compact();
}

void Scheduler::Compact() {
    // Erasing shifts indices, which a Resume further up the stack still uses.
    if (!slotsDirty_ || !running_.empty()) return;
    std::erase_if(slots_, [](const Slot& s) { return !s.root; });
    slotsDirty_ = false;
}

void Scheduler::Forget(Component* owner) {
    CancelAll(owner);
    for (auto& s : slots_) {
        if (s.owner != owner || !s.root) continue;
        s.stopped = true;
        if (!IsOnStack(s.id)) Free(s);
    }
}

void Scheduler::Clear() {
    for (auto& s : slots_)
        if (s.root) s.root.destroy();
    slots_.clear();
    calls_.clear();
}

// --- awaitables ---

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    auto& rp = p.root.promise();
    const World& w = *rp.world;
    // A wait that follows another in the same frame counts from when that one was due: due at 1.00
    // and resumed at 1.02, a further 0.5 ends at 1.50.
    const double base = (rp.lastDueFrame == w.frameCount()) ? rp.lastDue : w.eventTime();
    p.wait = WaitKind::GameTime;
    p.wakeAt = base + seconds;
    // A wait never ends within the frame it began in.
    p.frame = w.frameCount();
    if (p.wakeAt <= w.time()) {
        // The time is already past, so the wait ends next frame instead, and a wait begun then
        // still counts from this wakeAt.
        p.wait = WaitKind::Frame;
        rp.lastDue = p.wakeAt;
        rp.lastDueFrame = w.frameCount() + 1;
    }
}

void WaitRealtime::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::RealTime;
    p.wakeAt = p.root.promise().world->unscaledTime() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::Frame;
    // Ready asks for a greater count, so a routine started earlier in this frame is not resumed in
    // it.
    p.frame = p.root.promise().world->frameCount();
}

}  // namespace engine
