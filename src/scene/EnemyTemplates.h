#pragma once
// The enemy templates of the campaign and the chicken director's set-up.
//
// Chickens(), by cell kind (the level loader's arrChicken): each the chicken
// ChickenOf gives for its kind (the table in shell/GameTypes.h).
// Meteors(), by cell kind in meteor waves (arrMeteor): 0 small, 1 medium,
// 2 large.
//
// Every enemy keeps its sprite and its "Enemy" collider (layer 0, a trigger)
// on its first child "Body", so that hits reach the enemy's own object and the
// loader's reuse wakes the body again; its explosion is a child too.
//
// Scene wiring:
//   loader.arrChicken    = EnemyTemplates::Chickens();
//   loader.arrMeteor = EnemyTemplates::Meteors();
//   EnemyTemplates::BuildDirector(world, field);   // once, under the play field

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"

namespace game {

class ChickenDirector;

class EnemyTemplates final {
  public:
    EnemyTemplates() = delete;

    // Number of chicken templates (cell kinds 0-12) and meteor templates (0-2).
    static constexpr int kChickenKinds = 13;
    static constexpr int kMeteorKinds = 3;

    static std::vector<engine::Prefab> Chickens();
    static std::vector<engine::Prefab> Meteors();

    // One template by cell kind; an invalid (empty) template outside the ranges above.
    static engine::Prefab Chicken(int kind);
    static engine::Prefab Meteor(int kind);

    // A hidden blast (puff, debris and sparks) under `parent` that plays when it is shown; `scale`
    // 1 suits a saucer.
    static engine::GameObject* Explosion(engine::GameObject& parent, const char* name, int debris,
                                         float scale);

    // Gives the director every item template (the scene's falling items) by kind.
    static void SetItemTemplates(ChickenDirector& director);
    // The director's object "ChickenDirector" under `field`, with its item templates; the
    // falling items become its children.
    static ChickenDirector* BuildDirector(engine::World& w, engine::GameObject* field);
};

}  // namespace game
