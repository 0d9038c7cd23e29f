#pragma once
// What a chicken offers the level loader for path waves. Every chicken kind
// (space chickens and barrier chickens too) implements it on its component;
// the wave-clear watcher also counts a loader child as a chicken by it.

#include <string_view>

#include "level/InfoEnemy.h"
#include "level/LevelState.h"

namespace game {

class IPathFollower {
  public:
    virtual ~IPathFollower() = default;

    // Starts the path entry: wait the cell's Delay, then fly the named waypoint path at `speed`
    // (world units per second), facing the flight direction when `rotation` is set; marks the
    // loader's wave as started (LevelState::Of(world()).isDone) when it sets off.
    virtual void SetPath(std::string_view namePath, const InfoEnemy& info, float speed, bool rotation) = 0;
};

}  // namespace game
