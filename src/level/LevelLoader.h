#pragma once
// The level loader: reads the map of the level, runs its waves one after
// another, places every enemy of a wave (grid, space-chicken, meteor and path
// waves, the boss), watches for the wave to be cleared and finally asks the
// session for NEXTLEVEL (or GAMEOVER). In endless mode it chains the maps,
// going back to map 1 after the last one. It also drops the pre-bought
// bonuses and marks the bonus carriers of each wave.
//
// Wave chickens and the boss are children of the loader's object, which
// slides slowly left and right during the whole level; meteors are children
// of trnMeteors. The level and wave being played are the world's LevelState,
// read by the enemies and the panels.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec3.h"
#include "level/InfoEnemy.h"
#include "level/InfoMap.h"
#include "level/LevelState.h"
#include "shell/GameTypes.h"

namespace game {

class LevelLoader final : public engine::Component {
  public:
    // Seconds between a wave's banner and its first enemies.
    static constexpr float kWaveLead = 2.f;
    // Seconds of one leg of the sideways slide.
    static constexpr float kSlideLeg = 3.f;
    // Where new space chickens and path chickens wait, off the field (world units).
    static constexpr engine::Vec3 kParked{5, 5, 0};

    // Set in the scene.
    // Chicken templates, indexed by a cell's Type (kind 6 in grid waves: a space chicken).
    std::vector<engine::Prefab> arrChicken;
    // Meteor templates, indexed by a cell's Type in meteor waves.
    std::vector<engine::Prefab> arrMeteor;
    // Boss templates, indexed by the level's boss number.
    std::vector<engine::Prefab> arrBoss;
    // The boss of the current level once it has been brought in.
    engine::Handle<engine::GameObject> clsBoss;
    // Parent of the meteors; taken from the play field at level start.
    engine::Handle<engine::GameObject> trnMeteors;
    // The map text last loaded.
    std::string data;
    // Half-width of the sideways slide, world units.
    float disMove = 0.5f;
    // The waves of the current map.
    std::vector<InfoMap> listInfoMap;
    // Parent of the background pieces (each with a SpriteRenderer).
    engine::Handle<engine::GameObject> trnBg;
    // Background sprites; one is picked per level.
    std::vector<std::string> matsBg;

    // Line separators of the map format.
    static inline const std::array<std::string_view, 3> SPLIT_VAL{"\n", "\r", "\r\n"};
    // Map files an endless run tries in a row before it gives up.
    static constexpr int32_t kMaxMapTries = 200;
    // The level and wave being played (this world's).
    LevelState& level() const { return LevelState::Of(world()); }

    // Level start: background, the campaign map of the game manager's level, wave 1, PLAY,
    // the pre-bought bonuses.
    void Init();
    // Live reloading (--watch): clears the field and plays the level's map again from `wave`
    // (the last one at most), read afresh from disk; score, weapon and ship stay as they are.
    void RestartAtWave(int32_t wave);
    // Hides every enemy, bullet and item and stops every routine of the loader (the slide
    // goes on). Nothing at all while no session exists.
    void ResetData();
    // Reads and parses map idMap and starts wave currentWave. On a missing, oversized or broken
    // map the reason goes to the log, no wave starts and the result is false.
    bool LoadFullMap();
    // LoadFullMap; in the endless mode a map that cannot load is logged and skipped for the next
    // one. False when no map could be loaded: the level fails (mapFailed), back to a menu.
    bool LoadPlayableMap();
    // Starts wave currentWave, or asks the session for NEXTLEVEL when none is left.
    void LoadWave();
    // The wave routine: markers, banner, carrier draws, 2 s, then the wave's enemies.
    engine::Routine LoadMap1();
    // (Re)starts the wave-clear watcher.
    void CheckWave();
    // Waits until the wave has placed something and nothing of it is left, then (unless this
    // was the boss wave) until the session plays, and starts the next wave.
    engine::Routine CheckTurn();
    // Endless mode: the next map from its wave 1 (map 1 after the last map file).
    void NextMap();

    // Drops the pre-bought bonuses and adds the pre-bought rockets; the saved counts go to 0.
    void InitBonus();
    // The carrier draws of a wave of `total` enemies: between plan[0] and plan[1] numbers,
    // each from 0 to total - 1 (0 when total is 0). Enemy numbers count from 1, so 0 marks none.
    std::vector<int32_t> InitBonus(int32_t total);
    // Drops the saved count of `type` as weapon bonuses carrying `id` near the top of the
    // field (`id` None: adds them to the rockets), then zeroes the count.
    void SetBonus(TypeBonus type, TypeBullet id);

    // Grid-wave chicken: waits its Delay, flies its entry path into its cell.
    engine::Routine LoadEnemy(InfoEnemy prInfo, int32_t count, std::vector<int32_t> bonus);
    // Grid-wave space chicken (kind 6): made at once off the field, started after its Delay.
    engine::Routine LoadChickenSpace(InfoEnemy prInfo, int32_t count, std::vector<int32_t> bonus);
    // Meteor of a meteor wave: placed beside or on its grid cell after its Delay.
    engine::Routine LoadMeteors(InfoEnemy prInfo, std::vector<int32_t> bonus, int32_t count);
    // Path-wave chicken: parked, then given its path one frame later.
    engine::Routine LoadEnemy(engine::Handle<engine::GameObject> chicken, std::string path, InfoEnemy prInfo,
                              float speed, bool rotation);
    // A new boss from arrBoss[idBoss], brought down from above the field. Without a template the
    // wave ends as if the boss had died at once (isDone and NEXTLEVEL).
    void LoadBoss();

    // Entry path of grid waves that uses the loader's current world position (the others are
    // LevelState's).
    std::vector<engine::Vec3> MovePath0(engine::Vec3 posStart, const InfoEnemy& info) const;

    // The idle-object lookup: the first inactive child of `parent` named like `tmpl` before
    // the first active child, moved last and activated (its first child too); else a new
    // object from the template, made a child of `parent` keeping its world placement.
    engine::GameObject* TakeIdle(engine::GameObject* parent, const engine::Prefab& tmpl);
    // Any inactive child of the loader named like `tmpl` (a finished space chicken), or nullptr.
    engine::GameObject* IdleVehicle(const engine::Prefab& tmpl);

    // An active chicken among the loader's children or an active meteor under trnMeteors.
    bool AnyEnemyActive() const;

  private:
    void StartSlide();
    void SlideLeg(float toX);
    // The bonus kind for a carrier from the current wave's plan; None (logged) when the plan
    // has no kind.
    TypeBullet DrawBonusKind();
    static bool IsCarrier(const std::vector<int32_t>& draws, int32_t n);
    const engine::Prefab* Template(const std::vector<engine::Prefab>& list, TypeEnemy type,
                                   std::string_view what) const;
    static bool HasTemplate(const std::vector<engine::Prefab>& list, TypeEnemy type);
    // The level cannot be played on: it fails (mapFailed, "result": "error"), unlocking nothing,
    // and the game goes back to a menu showing notice.
    void FailLevel(std::string notice);
    // Places the chickens of a path wave and starts their path routines; returns how many.
    int32_t PlacePathWave(const std::vector<int32_t>& draws);

    engine::RoutineId watcher_;
    // Goes up whenever the loader's routines are stopped or a level starts, so that a routine
    // that triggered such a restart does not go on with stale state.
    uint32_t epoch_ = 0;
};

}  // namespace game
