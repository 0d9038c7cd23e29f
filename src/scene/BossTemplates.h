#pragma once
// The boss templates of the campaign, by the boss number of a map (the level
// loader's arrBoss), built from the bosses of assets/config/bosses.json
// (BossTable), and the shot pool their guns fire from. The shipped table has
//
//   0 (level 5)  the volley boss
//   1-5          members 1-5 of the shot-controller family, two guns each,
//                patterns Boss<N>Travel and Boss<N>Rest (assets/shots)
//
// Every boss has its body (sprite and "Enemy" collider) on the child "Body",
// a health bar above it, and a hidden explosion.
//
// Scene wiring:
//   loader.arrBoss = BossTemplates::Bosses();
//   BossTemplates::BuildShotPool(world, field, gamePlay);

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "scene/BossTable.h"

namespace engine {
class ShotPool;
}

namespace game {

class GamePlay;

class BossTemplates final {
  public:
    BossTemplates() = delete;

    // The game's bosses by number; an invalid template where the table's entry is bad.
    static std::vector<engine::Prefab> Bosses();
    // One template by boss number of the game's table; an invalid one past its end.
    static engine::Prefab Boss(int index);
    // A template built from one entry of a table.
    static engine::Prefab Boss(const BossEntry& entry);
    // The pool object "ShotPool" at the origin of `field`: bullets on the boss-bullet layer
    // meeting only the ship, each with a BossBullet. Set as the play field's shotPool.
    static engine::ShotPool* BuildShotPool(engine::World& w, engine::GameObject* field, GamePlay& gamePlay);
};

}  // namespace game
