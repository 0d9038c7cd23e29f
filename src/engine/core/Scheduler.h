#pragma once
// Runs timed calls (Invoke / InvokeRepeating by method name) and routines for
// the World. Components reach it through their own Invoke / StartRoutine.

#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class World;

class Scheduler final {
  public:
    explicit Scheduler(World& w) : world_(w) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // --- timed calls ---
    void Invoke(Component* owner, uint32_t method, float delay, float rate, bool repeating);
    void Cancel(Component* owner, uint32_t method);
    void CancelAll(Component* owner);
    bool IsInvoking(const Component* owner, uint32_t method) const;
    bool IsInvokingAny(const Component* owner) const;
    // Frame step 4: runs every call that is due, catching up missed repeats.
    void RunTimedCalls();
    size_t timedCallCount() const;

    // --- routines ---
    RoutineId Start(Component* owner, Routine r);
    void Stop(RoutineId id);
    void StopAll(Component* owner);
    bool IsRunning(RoutineId id) const;
    // Frame step 4: resumes the routines whose wait is over.
    void ResumeRoutines();
    size_t routineCount() const;

    // Drops every routine and timed call of a component that is going away.
    void Forget(Component* owner);
    void Clear();

  private:
    struct TimedCall {
        Component* owner;
        uint32_t method;
        double due;
        float rate;
        bool repeating;
        bool dead;
    };
    struct Slot {
        Component* owner;
        Routine::Handle root;
        uint32_t id;
        bool stopped;
    };

    bool Ready(const Routine::promise_type& p) const;
    bool IsOnStack(uint32_t id) const;
    void Resume(size_t slotIndex, Routine::Handle leaf);
    void Free(Slot& s);
    void Compact();

    World& world_;
    std::vector<TimedCall> calls_;
    bool callsDirty_ = false;
    std::vector<Slot> slots_;
    bool slotsDirty_ = false;
    std::vector<uint32_t> running_;
    uint32_t nextId_ = 1;
};

}  // namespace engine
