/*
 * Holds twelve firing rows for each of three weapon kinds, built at compile time, and answers how
 * much damage a volley carries. The three small builders turn brace lists into rows of one common
 * bullet form, so the lookup and damage code needs no case per kind. A call goes from kind to
 * table, from level to row, and then over the row's fired slots. The targeted variant also weighs
 * each bullet by the share of distances at which its path meets the target. Nothing here changes
 * at run time, so the order of calls does not matter.
 */
#include "player/WeaponPatterns.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace game {
namespace {

// Bullet1 lists (x, y, angle, damage) with one speed per row.
struct FanShot {
    // The tables fill these members by position, so reordering them would silently swap values,
    // such as an angle for a damage.
    float x, y, angle, damage;
};
// Runs at compile time for the tables below, so a list of more than kMaxVolley shots stops the
// build instead of writing past the row.
constexpr PatternRow Fan(float speed, std::initializer_list<FanShot> shots) {
    PatternRow row;
    // The old count is the slot written and the new count is the number of bullets so far, so
    // slots fill from 0 without gaps and `fired` ends as the list's length.
    for (const FanShot& s : shots) row.shots[row.fired++] = {s.x, s.y, s.angle, s.damage, speed};
    return row;
}

// Bullet2 lists (x, y, damage, speed), every bullet straight up.
struct RowShot {
    float x, y, damage, speed;
};
constexpr PatternRow Rows(std::initializer_list<RowShot> shots) {
    PatternRow row;
    // The fixed 0 is the angle. Damage and speed follow in BulletShot's order, which is also the
    // order of the list.
    for (const RowShot& s : shots) row.shots[row.fired++] = {s.x, s.y, 0, s.damage, s.speed};
    return row;
}

// Bullet3 lists (x, y, damage), every bullet straight up at speed 30.
struct FastShot {
    float x, y, damage;
};
constexpr PatternRow Fast(std::initializer_list<FastShot> shots) {
    PatternRow row;
    for (const FastShot& s : shots) row.shots[row.fired++] = {s.x, s.y, 0, s.damage, 30};
    return row;
}

// clang-format off
constexpr PatternTable kBullet1{{
    Fan(8, {{0, 0, 0, 1}}),
    Fan(8, {{0.08f, 0, 0, 1}, {-0.08f, 0, 0, 1}}),
    Fan(8, {{0, 0, 0, 1}, {-0.08f, 0, 7.5f, 1}, {0.08f, 0, -7.5f, 1}}),
    Fan(8, {{0, 0, -3.75f, 1}, {0, 0, 3.75f, 1}, {0, 0, -11.5f, 1}, {0, 0, 11.5f, 1}}),
    Fan(8, {{0, 0, 0, 1}, {0, 0, -7.5f, 1}, {0, 0, 7.5f, 1}, {0, 0, -15, 1}, {0, 0, 15, 1}}),
    Fan(8, {{0.08f, 0, 0, 1}, {-0.08f, 0, 0, 1}, {0, 0, -7.5f, 1}, {0, 0, 7.5f, 1}, {0, 0, -15, 1},
            {0, 0, 15, 1}}),
    Fan(8, {{0, 0.1f, 0, 1}, {-0.08f, 0, 7.5f, 1}, {-0.08f, 0, 15, 1}, {0.08f, 0, -7.5f, 1},
            {0.08f, 0, -15, 1}, {-0.08f, 0, -7.5f, 1}, {0.08f, 0, 7.5f, 1}}),
    Fan(8, {{0.08f, 0, 0, 1}, {-0.08f, 0, 0, 1}, {0.08f, 0, -7.5f, 1}, {0.08f, 0, 7.5f, 1},
            {-0.08f, 0, -7.5f, 1}, {-0.08f, 0, 7.5f, 1}, {0, 0, 15, 1}, {0, 0, -15, 1}}),
    Fan(8, {{0, 0, 0, 2}, {-0.08f, 0, -7.5f, 1}, {-0.08f, 0, 7.5f, 1}, {0.08f, 0, 7.5f, 1},
            {0.08f, 0, -7.5f, 1}, {0.08f, 0, -15, 1}, {0.08f, 0, 15, 1}, {-0.08f, 0, -15, 1},
            {-0.08f, 0, 15, 1}}),
    Fan(8, {{0.08f, 0, 0, 2}, {-0.08f, 0, 0, 2}, {0.08f, 0, -7.5f, 1}, {0.08f, 0, 7.5f, 1},
            {-0.08f, 0, -7.5f, 1}, {-0.08f, 0, 7.5f, 1}, {0.08f, 0, 15, 1}, {0.08f, 0, -15, 1},
            {-0.08f, 0, -15, 1}, {-0.08f, 0, 15, 1}}),
    // Level 11 fires ten: its slot 10 stays free.
    Fan(10, {{0.08f, 0, 0, 1}, {-0.08f, 0, 0, 2}, {0.08f, 0, -7.5f, 1}, {0.08f, 0, 7.5f, 2},
             {-0.08f, 0, -7.5f, 1}, {-0.08f, 0, 7.5f, 2}, {0.08f, 0, 15, 1}, {0.08f, 0, -15, 2},
             {-0.08f, 0, -15, 1}, {-0.08f, 0, 15, 2}}),
    Fan(12, {{0.08f, 0, 0, 2}, {-0.08f, 0, 0, 2}, {0.08f, 0, -7.5f, 2}, {0.08f, 0, 7.5f, 2},
             {-0.08f, 0, -7.5f, 2}, {-0.08f, 0, 7.5f, 2}, {0.08f, 0, 15, 2}, {0.08f, 0, -15, 2},
             {-0.08f, 0, -15, 2}, {-0.08f, 0, 15, 2}, {-0.1f, 0, -22.5f, 2}, {0.1f, 0, 22.5f, 2}}),
}};

// The outer bullets start further back and some centre bullets are slightly faster, which keeps
// the volley a wedge: at 6.1 against 6 the centre gains 0.1 units in a second. Row position is the
// level less one, so a row inserted in the middle shifts the levels after it.
constexpr PatternTable kBullet2{{
    Rows({{0, 0, 1.8f, 6}}),
    Rows({{0.12f, 0, 1.8f, 6}, {-0.12f, 0, 1.8f, 6}}),
    Rows({{0, 0, 1.8f, 6}, {-0.17f, -0.1f, 1.8f, 6}, {0.17f, -0.1f, 1.8f, 6}}),
    // Level 4 fires three: its slot 3 stays free.
    Rows({{0, 0, 1.8f, 6.1f}, {-0.15f, -0.15f, 1.8f, 6}, {0.15f, -0.15f, 1.8f, 6}}),
    Rows({{0, 0.15f, 1.8f, 6}, {-0.15f, 0, 1.8f, 6}, {0.15f, 0, 1.8f, 6}, {-0.3f, -0.15f, 1.8f, 6},
          {0.3f, -0.15f, 1.8f, 6}}),
    Rows({{0, 0.15f, 1.8f, 6.1f}, {-0.17f, 0, 1.8f, 6}, {0.17f, 0, 1.8f, 6}, {-0.32f, -0.15f, 1.8f, 6},
          {0.32f, -0.15f, 1.8f, 6}}),
    Rows({{0, 0.15f, 2.8f, 6.1f}, {-0.19f, 0, 1.8f, 6}, {0.19f, 0, 1.8f, 6}, {-0.34f, -0.15f, 1.8f, 6},
          {0.34f, -0.15f, 1.8f, 6}}),
    Rows({{0, 0.15f, 1.9f, 6.1f}, {-0.17f, 0, 1.9f, 6.1f}, {0.17f, 0, 1.9f, 6.1f}, {-0.32f, -0.15f, 1, 6},
          {0.32f, -0.15f, 1, 6}}),
    Rows({{0, 0.15f, 2.8f, 6.2f}, {-0.19f, 0, 2, 6.1f}, {0.19f, 0, 2, 6.1f}, {-0.36f, -0.15f, 1, 6},
          {0.36f, -0.15f, 1, 6}}),
    Rows({{0, 0.15f, 2, 6.1f}, {-0.17f, 0, 2, 6.1f}, {0.17f, 0, 2, 6.1f}, {-0.34f, -0.15f, 2, 6.1f},
          {0.34f, -0.15f, 2, 6.1f}}),
    Rows({{0, 0.15f, 3, 6.2f}, {-0.19f, 0, 2, 6.1f}, {0.19f, 0, 2, 6.1f}, {-0.36f, -0.15f, 2, 6.1f},
          {0.36f, -0.15f, 2, 6.1f}}),
    Rows({{0, 0.15f, 3, 6.2f}, {-0.19f, 0, 3, 6.2f}, {0.19f, 0, 3, 6.2f}, {-0.38f, -0.15f, 2, 6.1f},
          {0.38f, -0.15f, 2, 6.1f}}),
}};

// Speed is the same for the whole table, so the shape set by the offsets does not change in
// flight. Level 12 adds up to 3 * 2 + 2 * 1.9 = 9.8 damage.
constexpr PatternTable kBullet3{{
    Fast({{0, 0, 0.75f}}),
    Fast({{0.12f, 0, 0.75f}, {-0.12f, 0, 0.75f}}),
    Fast({{0, 0, 0.8f}, {-0.17f, -0.12f, 0.9f}, {0.17f, -0.12f, 0.8f}}),
    Fast({{-0.25f, -0.15f, 0.8f}, {0.25f, -0.15f, 0.8f}, {0.08f, 0, 0.8f}, {-0.08f, 0, 0.8f}}),
    Fast({{0, 0.15f, 0.9f}, {-0.15f, 0, 0.9f}, {0.15f, 0, 0.9f}, {-0.3f, -0.15f, 0.9f}, {0.3f, -0.15f, 0.9f}}),
    Fast({{0, 0.15f, 1.6f}, {-0.17f, 0, 0.9f}, {0.17f, 0, 0.9f}, {-0.32f, -0.15f, 0.9f},
          {0.32f, -0.15f, 0.9f}}),
    Fast({{0, 0.15f, 2}, {-0.19f, 0, 0.9f}, {0.19f, 0, 0.9f}, {-0.34f, -0.15f, 0.9f}, {0.34f, -0.15f, 0.9f}}),
    Fast({{0, 0.15f, 1.8f}, {-0.17f, 0, 1.8f}, {0.17f, 0, 1.8f}, {-0.32f, -0.15f, 1}, {0.32f, -0.15f, 1}}),
    Fast({{0, 0.15f, 2}, {-0.19f, 0, 1.8f}, {0.19f, 0, 1.8f}, {-0.36f, -0.15f, 1.2f}, {0.36f, -0.15f, 1.2f}}),
    Fast({{0, 0.15f, 1.6f}, {-0.17f, 0, 1.6f}, {0.17f, 0, 1.6f}, {-0.34f, -0.15f, 1.6f},
          {0.34f, -0.15f, 1.6f}}),
    Fast({{0, 0.15f, 2}, {-0.19f, 0, 1.7f}, {0.19f, 0, 1.7f}, {-0.36f, -0.15f, 1.7f}, {0.36f, -0.15f, 1.7f}}),
    Fast({{0, 0.15f, 2}, {-0.19f, 0, 2}, {0.19f, 0, 2}, {-0.38f, -0.15f, 1.9f}, {0.38f, -0.15f, 1.9f}}),
}};
// clang-format on

// The share of near edges from `nearest` to `farthest` ahead at which the bullet's path is
// within `halfWidth` of the line of fire when it gets there.
float HitShare(const BulletShot& s, float halfWidth, float nearest, float farthest) {
    // A positive angle leans left: the path drifts by -tan(angle) for each unit ahead.
    const float drift = -std::tan(s.angle * 3.14159265f / 180.f);
    // A bullet starts at its own y, so at distance d it has flown d - y ahead. With x -0.08, y 0
    // and angle 7.5 the drift is about -0.132, and at distance 5 the bullet is at about -0.74.
    const auto sideAt = [&](float d) { return s.x + (d - s.y) * drift; };
    if (farthest <= nearest) return std::fabs(sideAt(nearest)) <= halfWidth ? 1.f : 0.f;
    if (std::fabs(drift) < 1e-6f) return std::fabs(s.x) <= halfWidth ? 1.f : 0.f;
    // The side is linear in the distance: the distances within reach form one interval.
    const float a = s.y + (-halfWidth - s.x) / drift;
    // Where the path crosses the right edge of the box, as `a` is for the left edge. The sign of
    // the drift decides which of the two comes first, hence the min and max below. Dividing is
    // possible because paths with almost no drift have already returned.
    const float b = s.y + (halfWidth - s.x) / drift;
    // Clips the interval within reach to the distances asked for. For the bullet above with
    // halfWidth 0.5, a is about 3.19 and b about -4.41; over 2 to 6 that leaves 2 to 3.19, a share
    // of about 0.3.
    const float from = std::max(nearest, std::min(a, b));
    const float to = std::min(farthest, std::max(a, b));
    // An interval wholly outside the range gives `to` below `from`, which the max turns into 0.
    // The divisor is above 0 because an empty range has returned earlier.
    return std::max(0.f, to - from) / (farthest - nearest);
}

// The level is tested before the cast: a negative one would become a huge size and pick the last
// row instead of none.
const PatternRow* RowOf(TypeBullet kind, int level) {
    const PatternTable* table = PatternFor(kind);
    return table && level > 0 ? RowFor(*table, static_cast<std::size_t>(level)) : nullptr;
}

}  // namespace

// The tables live as long as the program, so callers may keep the pointer and never free it.
const PatternTable* PatternFor(TypeBullet kind) {
    switch (kind) {
        case TypeBullet::Bullet1:
            return &kBullet1;
        case TypeBullet::Bullet2:
            return &kBullet2;
        case TypeBullet::Bullet3:
            return &kBullet3;
        default:
            return nullptr;
    }
}

const PatternRow* RowFor(const PatternTable& table, std::size_t batchSize) {
    // Without this test, 0 - 1 would wrap round and index far outside the table. Size 1 gives
    // index 0, and both 12 and 15 give index 11.
    if (batchSize == 0) return nullptr;
    return &table[(batchSize < kMaxVolley ? batchSize : kMaxVolley) - 1];
}

// A missing row ends the loop before its first step, so the sum stays 0. Bullet1 at level 9 gives
// one bullet of 2 and eight of 1, so 10.
float VolleyDamage(TypeBullet kind, int level) {
    const PatternRow* row = RowOf(kind, level);
    float sum = 0;
    for (std::size_t i = 0; row && i < row->fired; ++i) sum += row->shots[i].damage;
    return sum;
}

// Each share lies between 0 and 1, so the result does not exceed VolleyDamage for the same level.
// Bullet1 at level 3 with halfWidth 0.5 over 2 to 6 counts the middle bullet whole and the two
// leaning ones at about 0.3 each, so about 1.6 of 3.
float VolleyDamageOn(TypeBullet kind, int level, float halfWidth, float nearest, float farthest) {
    const PatternRow* row = RowOf(kind, level);
    float sum = 0;
    for (std::size_t i = 0; row && i < row->fired; ++i)
        sum += row->shots[i].damage * HitShare(row->shots[i], halfWidth, nearest, farthest);
    return sum;
}

}  // namespace game
