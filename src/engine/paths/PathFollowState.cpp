/*
 * Advances a distance along a path by speed times elapsed time, then wraps or clamps it, and
 * derives the heading from the path's direction at that distance.
 */
#include "engine/paths/PathFollowState.h"

#include <cmath>
#include <numbers>

namespace engine {

bool PathFollowState::Advance(float dt) {
    if (!path) return true;
    const float length = path->Length();
    distance += speed * dt;
    if (loop) {
        if (length > 0) {
            // fmod keeps the dividend's sign: with length 10, 23 becomes 3, while -4 stays -4
            // until adding the length makes it 6.
            distance = std::fmod(distance, length);
            if (distance < 0) distance += length;
        } else {
            distance = 0;
        }
        return false;
    }
    if (distance >= length) {
        distance = length;
        return true;
    }
    if (distance < 0) distance = 0;
    return false;
}

bool PathFollowState::Finished() const {
    return !path || (!loop && distance >= path->Length());
}

float PathFollowState::AngleDegrees() const {
    const Vec3 d = Direction();
    if (d.x == 0 && d.y == 0) return 0;
    return std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
}

}  // namespace engine
