/*
 * Keeps a component's enabled state, its message handlers and its named methods, and passes timed
 * calls and routines on to the world's scheduler. Handlers and methods sit in plain vectors
 * searched from the front, by message key and by name hash. Timed calls are scheduled with that
 * hash instead of a function, and CallMethod runs the method stored under it. Calls that reach the
 * world need an owner.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

World& Component::world() const {
    return owner_->world();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

// While the object is inactive or not yet awoken only the flag changes. enabledCalled_ keeps
// OnEnable and OnDisable strictly alternating.
void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
    if (e && !enabledCalled_) {
        // Set before the callback, so that an OnEnable which disables its own component still gets
        // the matching OnDisable.
        enabledCalled_ = true;
        world().Listen(this);
        OnEnable();
    } else if (!e && enabledCalled_) {
        enabledCalled_ = false;
        world().Unlisten(this);
        OnDisable();
    }
}

void Component::SetHandler(MessageKey message, HandlerCall call) {
    for (auto& h : handlers_) {
        if (h.message == message) {
            // Replaced in place, so a message has at most one handler and HandleMessage can stop
            // at the first match.
            h.call = std::move(call);
            return;
        }
    }
    handlers_.push_back({message, std::move(call)});
}

bool Component::HandleMessage(MessageKey message, const void* arg) {
    for (auto& h : handlers_) {
        if (h.message == message) {
            h.call(*this, arg);
            return true;
        }
    }
    return false;
}

void Component::DefineMethod(std::string_view name, std::function<void()> fn) {
    // The hash alone identifies a method in all lookups; the name is only stored beside it.
    const uint32_t h = HashName(name);
    for (auto& m : methods_) {
        if (m.hash == h) {
            m.fn = std::move(fn);
            return;
        }
    }
    methods_.push_back({h, std::string(name), std::move(fn)});
}

bool Component::CallMethod(uint32_t hash) {
    for (auto& m : methods_) {
        if (m.hash == hash) {
            m.fn();
            return true;
        }
    }
    return false;
}

bool Component::HasMethod(std::string_view name) const {
    const uint32_t h = HashName(name);
    return std::any_of(methods_.begin(), methods_.end(), [h](const Method& m) { return m.hash == h; });
}

void Component::Invoke(std::string_view method, float delaySeconds) {
    // A missing method is only logged; the call is scheduled all the same.
    if (!HasMethod(method)) LogWarn("Invoke: '{}' has no method '{}'", owner_->name(), method);
    world().scheduler().Invoke(this, HashName(method), delaySeconds, 0, false);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float rateSeconds) {
    if (!HasMethod(method)) LogWarn("InvokeRepeating: '{}' has no method '{}'", owner_->name(), method);
    world().scheduler().Invoke(this, HashName(method), delaySeconds, rateSeconds, true);
}

void Component::CancelInvoke(std::string_view method) {
    world().scheduler().Cancel(this, HashName(method));
}
void Component::CancelInvoke() {
    world().scheduler().CancelAll(this);
}
bool Component::IsInvoking(std::string_view method) const {
    return world().scheduler().IsInvoking(this, HashName(method));
}
bool Component::IsInvoking() const {
    return world().scheduler().IsInvokingAny(this);
}

RoutineId Component::StartRoutine(Routine r) {
    // Only the object's state counts: a disabled component on an active object can still start
    // routines. A refusal returns a default RoutineId.
    if (!owner_->activeInHierarchy()) {
        LogWarn("routine not started: '{}' is inactive", owner_->name());
        return {};
    }
    return world().scheduler().Start(this, std::move(r));
}

void Component::StopRoutine(RoutineId id) {
    // Goes by the id alone, without passing this component, unlike StopAllRoutines.
    world().scheduler().Stop(id);
}
void Component::StopAllRoutines() {
    world().scheduler().StopAll(this);
}
bool Component::IsRunning(RoutineId id) const {
    return world().scheduler().IsRunning(id);
}

}  // namespace engine
