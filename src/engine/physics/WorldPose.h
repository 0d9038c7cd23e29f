#pragma once
// The world pose of an object as the physics reads it (position, turn, scale in one walk up the
// tree), and the tolerance its parts share.
//
// Engine-internal (the parts of Physics2D). Pure functions of the objects' local poses: callable
// at any time, they change nothing.

#include <cmath>

#include "engine/core/Angles.h"

namespace engine {

class GameObject;

// An object's world pose: position (z for the viewer), turn in degrees and scale.
struct Pose {
    float x, y, z, deg, sx, sy;
};

// Computed as GameObject::position() / rotation() / lossyScale() do, in one walk up the tree.
Pose WorldPose(const GameObject& o);

inline bool Near(float a, float b, float eps) {
    return std::fabs(a - b) <= eps;
}

}  // namespace engine
