#pragma once
// A meteor of a meteor wave. Placed by the level loader beside or above the
// field and sent msg::MeteorInit with its cell, it flies in a straight line at the
// wave's speed (down, down-left or down-right by the wave's idThienThach)
// until it is destroyed or falls out below the field. Destroyed, it explodes,
// adds its cell type + 3 to the score and always releases its weapon-bonus
// item (a None bonus hides itself).
//
// Messages (shell/Messages.h): SetBonus, MeteorInit, OnHit; the repeating
// timed call "Move". Hides itself on EventID::Disable.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec3.h"
#include "level/InfoEnemy.h"
#include "shell/GameTypes.h"

namespace game {

class Meteor final : public engine::Component {
  public:
    // Seconds between "Move" calls, and the step of one call per unit of speed (fixed, not
    // scaled by the frame time: 5 x speed units per second).
    static constexpr float kMoveRate = 0.02f;
    static constexpr float kStepPerSpeed = 0.1f;
    // Below this world height the meteor has left the field.
    static constexpr float kOutY = -7.f;
    // A hit of exactly this much (the rocket's blast) counts as kBlastDamage.
    static constexpr float kBlastHit = 7.f;
    static constexpr float kBlastDamage = 100.f;
    static constexpr int32_t kScoreBonus = 3;
    static constexpr float kRemoval = 2.f;

    // The explosion, a child; shown only when the meteor is destroyed.
    engine::Handle<engine::GameObject> effExplode;
    // The body (sprite and the "Enemy" collider), a child.
    engine::Handle<engine::GameObject> goBody;
    // The wave's Speed.
    float speed = 0;
    TypeBullet idBonus = TypeBullet::None;
    float HP = 0;
    // The cell's Type: the meteor template's index.
    int32_t id = 0;
    // Unit flight direction.
    engine::Vec3 arrow{0, -1, 0};
    // Destroyed since its last Init.
    bool destroyed = false;

    void Awake() override;

    void SetBonus(TypeBullet bonus) { idBonus = bonus; }
    // Direction from the current wave's idThienThach (1 down, 2 down-left, else down-right),
    // body shown (explosion hidden), health, id and speed taken, "Move" every 0.02 s from now on.
    void Init(const InfoEnemy& info);
    // One step of arrow x 0.1 x speed in the meteor's own frame, only in PLAY; at y <= -7 the
    // removal without explosion starts. A hidden meteor stops flying.
    void Move();
    // A meteor already destroyed takes no more hits (two shots in one physics step would
    // otherwise score it twice and release two bonuses).
    void OnHit(float damage);
    // Body hidden (explosion shown or not), 2 s, then reset and deactivated.
    engine::Routine Remove(bool explode);
};

}  // namespace game
