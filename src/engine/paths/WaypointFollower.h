#pragma once
// Moves its object along a named waypoint path at a constant speed, once or
// looping, optionally turning it to face the direction of travel. Runs in game
// time in Update; stops when the object is deactivated.

#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/paths/PathFollowState.h"

namespace engine {

class WaypointPaths;

class WaypointFollower final : public Component {
  public:
    // Starts following `path` from its start point (world position). A path that is not found
    // is logged and nothing moves. `onEnd` runs once when a non-looping path is finished.
    bool Follow(const WaypointPaths& paths, std::string_view name, float speed, bool loop, bool face,
                std::function<void()> onEnd = nullptr);
    bool Follow(const WaypointPath* path, float speed, bool loop, bool face,
                std::function<void()> onEnd = nullptr);
    void Stop();
    // Puts the object `distance` world units along the path it follows, at once.
    void SetDistance(float distance);
    bool IsFollowing() const { return running_; }
    const PathFollowState& state() const { return state_; }
    // Degrees added to the facing angle (the sprite's nose is its local +y).
    float faceOffset = -90.f;

    void Update() override;
    void OnDisable() override { running_ = false; }

  private:
    void Apply();
    PathFollowState state_;
    bool running_ = false;
    bool face_ = false;
    std::function<void()> onEnd_;
};

}  // namespace engine
