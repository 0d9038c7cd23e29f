/*
 * Converts grid cells of the current wave into local positions and builds the entry paths to them,
 * each path ending exactly on the cell GridToVector gives.
 */
#include "level/LevelState.h"

namespace game {

using engine::Vec3;

// Rows grow downward: width 7 and spacing 0.8 put cell (0, 2) at x = -2.8, y = -1.6.
Vec3 LevelState::GridToVector(float dx, float dy, float dis) const {
    if (dis == -1) dis = distance;
    return {(dx - static_cast<float>(width) * 0.5f) * dis, -dy * dis, 0};
}

// Only y is scaled by the spacing. The half width is a whole-number division, so width 7 puts
// column 3 at x = 0.
Vec3 LevelState::GridToVector2(float dx, float dy, float dis) const {
    if (dis == -1) dis = distance;
    return {dx - static_cast<float>(width / 2), dis * dy, 0};
}

// A straight entry from the nearer side, starting three spacings outside the edge column: with
// width 7 and spacing 0.8, column 3 starts at x = -5.2 and column 4 at x = 4.4.
std::vector<Vec3> LevelState::MoveDontSort(int32_t dx, int32_t dy) const {
    const auto fy = static_cast<float>(dy);
    const Vec3 target = GridToVector(static_cast<float>(dx), fy, distance);
    Vec3 start;
    if (static_cast<float>(width) * 0.5f >= static_cast<float>(dx)) {
        start = GridToVector(0, fy, distance) - Vec3{3 * distance, 0, 0};
    } else {
        start = GridToVector(static_cast<float>(width - 1), fy, distance) + Vec3{3 * distance, 0, 0};
    }
    return {start, target};
}

std::vector<Vec3> LevelState::MovePath1(Vec3 posStart, const InfoEnemy& info) const {
    Vec3 s = posStart;
    if (info.Arrow == -1) s.x = -s.x;
    const Vec3 t = GridToVector(static_cast<float>(info.dx), static_cast<float>(info.dy), distance);
    // A tenth of the way to the cell on each axis; the waypoints are multiples of these, so the
    // curve stretches with the distance.
    const float c = (t.x - s.x) / 10, e = (t.y - s.y) / 10;
    return {s,
            s + Vec3{2 * c, -3 * e, 0},
            s + Vec3{5 * c, 0, 0},
            s + Vec3{7 * c, e, 0},
            t - Vec3{c, 6 * e, 0},
            t - Vec3{0.5f * c, 4 * e, 0},
            t};
}

std::vector<Vec3> LevelState::MovePath2(int32_t dx, int32_t dy, Vec3 posStart) const {
    Vec3 s = posStart;
    if (dx >= width / 2) s.x = -s.x;
    const Vec3 t = GridToVector(static_cast<float>(dx), static_cast<float>(dy), distance);
    const float c = (t.x - s.x) / 10, e = (t.y - s.y) / 10;
    return {s,
            s + Vec3{2 * c, -3 * e, 0},
            s + Vec3{5 * c, 0, 0},
            s + Vec3{7 * c, 3 * e, 0},
            s + Vec3{10 * c, 6 * e, 0},
            s + Vec3{10 * c, 8 * e, 0},
            t};
}

}  // namespace game
