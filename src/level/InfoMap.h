#pragma once
// One wave of a map file: its settings and its grid of enemy cells. The
// member initialisers are the values a section gets when its key is absent.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vec3.h"
#include "level/InfoEnemy.h"

namespace game {

struct InfoMap {
    int32_t Width = 1;                    // largest column of any cell, at least 1; centres the grid
    int32_t idThienThach = -1;            // -1: no meteor wave; otherwise the side meteors come from
    std::string TextWave;                 // title shown in the wave banner
    std::vector<engine::Vec3> posSafe;    // safe-zone markers, world units
    std::vector<engine::Vec3> posUnSafe;  // danger markers, world units
    int32_t TypeSort = 0;   // grid entry: 0 MovePath0, 1 MovePath1, 2 MovePath2, other MoveDontSort
    float Distance = 0.8f;  // grid spacing, world units
    std::vector<int32_t> Bonus{0, 4, 0, 1, 2, 3};  // least and greatest carriers, then the TypeBullet kinds
    float Time = 1;                                // entry-flight time factor of grid-wave enemies
    float Speed = 10;                           // flight speed on named paths; meteor speed in meteor waves
    std::vector<std::string> namePath{"", ""};  // path names; an empty entry 0 means no path wave
    engine::Vec3 posStart;                      // start of the grid entry paths
    bool rotation = false;                      // path flyers face their direction of flight
    int32_t Count = 0;                          // number of cells in Grid
    bool Loop = false;                          // path flyers loop their path
    std::vector<std::vector<InfoEnemy>> Grid;   // rows of cells in file order

    bool operator==(const InfoMap&) const = default;
};

}  // namespace game
