#pragma once
// Progress of one object along a waypoint path, forward at a constant speed, once or looping.
// A plain value: the follower component owns one and applies Position()/Direction().

#include "engine/core/Vec3.h"
#include "engine/paths/WaypointPath.h"

namespace engine {

struct PathFollowState {
    const WaypointPath* path = nullptr;  // not owned; the registry outlives its followers
    float distance = 0;                  // world units from the path's start
    float speed = 0;                     // world units per second
    bool loop = false;                   // start over at the end instead of stopping

    // Moves speed * dt along the path. Returns true when the end has been reached (never
    // while looping); distance then stays at the end. No path counts as finished.
    bool Advance(float dt);
    bool Finished() const;

    Vec3 Position() const { return path ? path->PointAtDistance(distance) : Vec3{}; }
    // Unit direction of travel; zero without a path or on a path of length 0.
    Vec3 Direction() const { return path ? path->DirectionAtDistance(distance) : Vec3{}; }
    // Heading of Direction() in degrees, counter-clockwise from +x; 0 when there is none.
    float AngleDegrees() const;
};

}  // namespace engine
