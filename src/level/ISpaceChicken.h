#pragma once
// What a space chicken offers the level loader: the start of its approach,
// called once its cell's Delay has run out. The space chicken's component
// implements it next to IPathFollower.

#include "level/InfoEnemy.h"

namespace game {

class ISpaceChicken {
  public:
    virtual ~ISpaceChicken() = default;

    // Sets the vehicle up from its cell and starts its slide into the grid.
    virtual void InitChicken(const InfoEnemy& info) = 0;
};

}  // namespace game
