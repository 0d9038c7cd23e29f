/*
 * Drives a game object along a path: Follow resets the progress state and places the object at the
 * start, then each Update advances the state and copies position and, if asked, heading to the
 * object. The running flag gates Update and SetDistance's placement, and the end callback fires
 * from Update.
 */
#include "engine/paths/WaypointFollower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/paths/WaypointPaths.h"

namespace engine {

bool WaypointFollower::Follow(const WaypointPaths& paths, std::string_view name, float speed, bool loop,
                              bool face, std::function<void()> onEnd) {
    const WaypointPath* p = paths.Find(name);
    if (!p) {
        LogError("waypoint path '{}' not found (object '{}')", name, gameObject().name());
        running_ = false;
        return false;
    }
    return Follow(p, speed, loop, face, std::move(onEnd));
}

bool WaypointFollower::Follow(const WaypointPath* path, float speed, bool loop, bool face,
                              std::function<void()> onEnd) {
    state_ = PathFollowState{path, 0, speed, loop};
    face_ = face;
    onEnd_ = std::move(onEnd);
    running_ = path != nullptr;
    // Placed at once, so the object need not wait for the next Update to be at the start.
    if (running_) Apply();
    return running_;
}

void WaypointFollower::Stop() {
    running_ = false;
    onEnd_ = nullptr;
}

void WaypointFollower::SetDistance(float distance) {
    state_.distance = distance;
    if (running_) Apply();
}

void WaypointFollower::Apply() {
    gameObject().SetPosition(state_.Position());
    if (face_ && state_.Direction().SqrMagnitude() > 0)
        gameObject().SetRotation(state_.AngleDegrees() + faceOffset);
}

void WaypointFollower::Update() {
    if (!running_) return;
    const bool finished = state_.Advance(world().deltaTime());
    Apply();
    if (finished) {
        // Cleared before the callback runs, and the callback is moved out of the member, so it may
        // call Follow again without its new state being overwritten afterwards.
        running_ = false;
        if (auto cb = std::move(onEnd_)) {
            onEnd_ = nullptr;
            cb();
        }
    }
}

}  // namespace engine
