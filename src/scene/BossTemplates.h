#pragma once
// The boss templates of the campaign, by the boss number of a map (the level
// loader's arrBoss), and the shot pool their guns fire from.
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

#include "platform/GameObject.h"
#include "platform/Prefab.h"
#include "platform/World.h"

namespace engine {
class ShotPool;
}

namespace game {

class GamePlay;

class BossTemplates final {
  public:
    BossTemplates() = delete;

    static constexpr int kBosses = 6;

    static std::vector<engine::Prefab> Bosses();
    // One template by boss number; an invalid one outside 0-5.
    static engine::Prefab Boss(int index);
    // The pool object "ShotPool" at the origin of `field`: bullets on the boss-bullet layer
    // meeting only the ship, each with a BossBullet. Set as the play field's shotPool.
    static engine::ShotPool* BuildShotPool(engine::World& w, engine::GameObject* field, GamePlay& gamePlay);
};

}  // namespace game
