#pragma once
// The table a grid-wave chicken receives with msg::ChickenInit: its entry
// path, its cell and the wave's entry-flight time factor. Passed by reference
// for the duration of the message only; the chicken copies what it keeps.

#include <vector>

#include "engine/core/Vec3.h"
#include "level/InfoEnemy.h"

namespace game {

struct GridEntry {
    // Points local to the chicken's parent (the loader's object); the chicken stands on the
    // first one and ends on the last, its grid cell.
    std::vector<engine::Vec3> path;
    InfoEnemy info;
    float time = 1;
};

}  // namespace game
