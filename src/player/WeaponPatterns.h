#pragma once
// The volleys of the three weapon kinds: for each batch size (weapon level) the
// bullets that fly, slot by slot, with their offset from the first muzzle,
// angle, damage factor and speed. One table per kind; levels 1 to 11 have a row
// each and the last row serves level 12 and above (and max-bullet mode).

#include <array>
#include <cstddef>

#include "shell/GameTypes.h"

namespace game {

// One bullet of a volley.
struct BulletShot {
    // Offset from the first muzzle, world units.
    float x = 0, y = 0;
    // Degrees about the axis out of the screen; positive leans left.
    float angle = 0;
    // Multiplied by the saved power's multiplier when the bullet is fired.
    float damage = 1;
    // World units per second.
    float speed = 0;
};

inline constexpr std::size_t kMaxVolley = 12;

// The bullets of one level: slots 0 .. fired-1 fly, later slots of the batch stay free.
struct PatternRow {
    std::size_t fired = 0;
    std::array<BulletShot, kMaxVolley> shots{};
};

// Rows for levels 1..12; index level-1, the last one for 12 and above.
using PatternTable = std::array<PatternRow, kMaxVolley>;

// The table of an ordinary weapon kind (Bullet1, Bullet2, Bullet3); nullptr for a kind without
// a pattern (BulletAll, Power, None).
const PatternTable* PatternFor(TypeBullet kind);

// The row used for a batch of `batchSize` bullets: sizes of 12 and more use the last row;
// nullptr for a size below 1 (nothing is fired).
const PatternRow* RowFor(const PatternTable& table, std::size_t batchSize);

// The damage of one volley of `kind` at weapon `level` (before the saved power's multiplier);
// 0 for a kind without a pattern.
float VolleyDamage(TypeBullet kind, int level);

// The part of that damage that meets a target straight ahead of the first muzzle: a box
// `halfWidth` either side of the line of fire whose near edge lies from `nearest` to `farthest`
// ahead, each bullet counted by the share of those distances at which its path meets the box (a
// wide fan misses a target that is far off). Straight volleys narrower than the box count whole.
float VolleyDamageOn(TypeBullet kind, int level, float halfWidth, float nearest, float farthest);

}  // namespace game
