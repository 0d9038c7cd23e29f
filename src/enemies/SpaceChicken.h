#pragma once
// A chicken in a flying saucer. InitChicken slides it into its grid cell from
// the side of the field given by the cell's Arrow; in place it fires at the
// ship's general direction every r seconds (r in [2, 4], drawn once). Shot
// down, it releases a pilot chicken where it was (Health 10, carrying the
// vehicle's weapon bonus), adds 5 to the score, and the empty saucer tumbles
// down under gravity; the falling wreck can be shot again until it explodes.
//
// The saucer's physics body sits on a child (rigid2d) with the "Enemy"
// collider and the wreck's explosion, so that the wreck falls away from the
// vehicle's own object. Inherits the chicken's msg::SetBonus, msg::ChickenInit,
// SetPath, msg::MoveAttack and its Disable event and clean-up; ignores
// msg::Attack.

#include <cstdint>
#include <string>

#include "enemies/Chicken.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "level/ISpaceChicken.h"
#include "level/InfoEnemy.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class SpaceChicken final : public Chicken, public ISpaceChicken {
  public:
    // Beside the field, world units from the loader's origin (times the cell's Arrow).
    static constexpr float kSideX = 5.f;
    static constexpr float kApproach = 2.f;
    static constexpr float kMinFireGap = 2.f;
    static constexpr float kMaxFireGap = 4.f;
    // The bullet flies for 8 s towards a point 20 units from the origin in the ship's direction.
    static constexpr float kBulletFlight = 8.f;
    static constexpr float kBulletReach = 20.f;
    static constexpr int32_t kShotDownScore = 5;
    // The body leaves the field below these heights (watch routine, fall watch).
    static constexpr float kWatchFloor = -10.f;
    static constexpr float kFallFloor = -8.f;
    static constexpr float kWreckExplosion = 2.f;

    SpaceChicken();

    // Health of the wreck once the vehicle is shot down.
    float Health2 = 10;
    // Set up for play; hits and shots are ignored before.
    bool isInit = false;
    // The vehicle's body, a child: no gravity and no spin while flying, falling once shot down.
    engine::Handle<engine::Rigidbody2D> rigid2d;
    // What the vehicle fires; builds an object with a Item (kind BulletSpace).
    engine::Prefab goBullet;
    // The body's picture: the saucer while flying, the wreck once shot down.
    engine::Handle<engine::SpriteRenderer> spriteRender;
    // The body's "Enemy" collider and the layers it meets: all of them while the vehicle flies or
    // falls, only the player's bullets once the wreck explodes (it no longer hurts the ship).
    engine::Handle<engine::Collider2D> bodyCollider;
    uint16_t flyingMask = 0xFFFF;
    uint16_t explodedMask = 0xFFFF;
    std::string spriteFlying = "space_chicken";
    std::string spriteWreck = "space_wreck";

    void Awake() override;
    // Replaces the chicken's: clears isDie and isInit, puts the body back in the vehicle (no
    // gravity, no spin, the flying picture, the explosion hidden) and starts the watch routine.
    void OnEnable() override;

    // ISpaceChicken: health from the cell, beside the field at the height of its row, then the
    // approach into the cell (after the loading screen); fires once at once.
    void InitChicken(const InfoEnemy& info) override;
    // Ignored: the vehicle fires on its own timer.
    void Attack() override {}
    // One shot ("Attack2", also the repeating timed call). A dead or inactive vehicle cancels its
    // repeating calls instead; nothing before InitChicken or while the scale is zero.
    void Attack2();
    // Ignored outside the play area or before InitChicken. Shot down at 0 health; later hits
    // wear the wreck down (Health2) and each one that leaves it at 0 or below explodes it.
    void OnHit(float damage) override;

  private:
    // Waits for positive health, then for the body to fall below y -10, and deactivates.
    engine::Routine Watch();
    // After the loading screen: 2 s into the cell, then the repeating fire.
    engine::Routine Approach();
    // Waits for the body to fall below y -8, then deactivates.
    engine::Routine FallWatch();
    // The wreck stops where it is and explodes there, harmless to the ship; 2 s later the effect
    // and the vehicle are gone.
    engine::Routine Explode();
    // The pilot, the score and the fall.
    void DropDown();
    // The body at the vehicle, still, without gravity or spin, showing the flying picture, its
    // collider meeting every layer again.
    void ResetBody();
    void SetBodyMask(uint16_t mask);
    float BodyY() const;
    void ShowBody(const std::string& sprite);
};

}  // namespace game
