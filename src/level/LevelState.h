#pragma once
// The level and wave being played: the loader writes it, the enemies and the
// panels read it. One per world (made on first use), with the grid formulas
// that depend on the wave's spacing and width.

#include <cstdint>
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/core/World.h"
#include "level/InfoEnemy.h"
#include "level/InfoMap.h"
#include "shell/WorldInstance.h"

namespace game {

struct LevelState {
    // Grid spacing and width of the current wave.
    float distance = 0.8f;
    int32_t width = 7;
    // The current wave has put something on the field.
    bool isDone = false;
    int32_t countWave = 0;
    // From 1.
    int32_t currentWave = 0;
    int32_t idMap = 0;
    // -1: the map has no boss.
    int32_t idBoss = -1;
    // Copy of the record of the wave being played.
    InfoMap infoMap;
    // The level could not start: its map is missing or broken (in the endless mode: no map
    // could be loaded). The game went back to a menu with a short message.
    bool mapFailed = false;
    // Testers and level authors (--wave): the next level started begins at this wave (the last
    // one at most); reset to 1 once used.
    int32_t firstWave = 1;

    static LevelState& Of(engine::World& w) { return StateOf<LevelState>(w); }
    // Read-only: a world that has none reads as before any level.
    static const LevelState& Of(const engine::World& w) { return ReadStateOf<LevelState>(w); }

    // The current wave is the level's boss wave.
    bool isWaveBoss() const { return currentWave == countWave && idBoss != -1; }

    // Chicken grid cell, local to the loader's object; `dis` -1 stands for `distance`.
    engine::Vec3 GridToVector(float dx, float dy, float dis) const;
    // Meteor grid cell, local to the loader's trnMeteors; `dis` -1 stands for `distance`.
    engine::Vec3 GridToVector2(float dx, float dy, float dis) const;
    // Entry paths of grid waves, local to the loader's object.
    std::vector<engine::Vec3> MoveDontSort(int32_t dx, int32_t dy) const;
    std::vector<engine::Vec3> MovePath1(engine::Vec3 posStart, const InfoEnemy& info) const;
    std::vector<engine::Vec3> MovePath2(int32_t dx, int32_t dy, engine::Vec3 posStart) const;
};

}  // namespace game
