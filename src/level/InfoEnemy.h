#pragma once
// One enemy cell of a wave grid, as read from a map file.

#include <cstdint>

#include "shell/GameTypes.h"

namespace game {

struct InfoEnemy {
    // Kind number; indexes the chicken templates in chicken waves and the
    // meteor templates in meteor waves. Kind 6 in a grid wave is a space chicken.
    TypeEnemy Type = TypeEnemy::Enemy1;
    int32_t Health = 0;  // hit points given to the enemy
    int32_t dx = 0;      // grid column, 0 = leftmost
    int32_t dy = 0;      // grid row, 0 = top row
    float Delay = 0;     // seconds from the wave start until the enemy is spawned or moves
    float Speed = 1;     // the enemy's own speed factor
    int32_t Arrow = 1;   // always 1 or -1: mirrors entry paths, picks one of two named paths

    bool operator==(const InfoEnemy&) const = default;
};

}  // namespace game
