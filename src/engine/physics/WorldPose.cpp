/*
 * Folds an object's local transform through its ancestors, nearest first, into one world pose.
 */
#include "engine/physics/WorldPose.h"

#include "engine/core/GameObject.h"

namespace engine {

Pose WorldPose(const GameObject& o) {
    Vec3 p = o.localPosition();
    float deg = o.localRotation();
    const Vec3 s = o.localScale();
    float sx = s.x, sy = s.y;
    for (const GameObject* a = o.parent(); a; a = a->parent()) {
        const Vec3 as = a->localScale();
        // The order is scale, turn, shift: under a parent scaled 2, turned 90 and placed at (5,
        // 0), local (1, 0) goes to (2, 0), (0, 2), then (5, 2).
        p = {p.x * as.x, p.y * as.y, p.z * as.z};
        if (const float r = a->localRotation(); r != 0) {
            const float rad = r * kDegToRad;
            const float c = std::cos(rad), sn = std::sin(rad);
            p = {p.x * c - p.y * sn, p.x * sn + p.y * c, p.z};
            deg += r;
        }
        p += a->localPosition();
        sx *= as.x;
        sy *= as.y;
    }
    return {p.x, p.y, p.z, deg, sx, sy};
}

}  // namespace engine
