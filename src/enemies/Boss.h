#pragma once
// What every boss shares: health and its bar, the killing hit (the body fades,
// the field is cleared of enemy items, the session moves to NEXTLEVEL, a
// shower of coins and food), the death routine (explosion, 2 s, the wave is
// done, the boss goes), and hiding on EventID::Disable.
//
// The boss's body (its sprite and the "Enemy" collider) is a child of its
// object, so player bullets and the rocket reach it with msg::OnHit.

#include <cstdint>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec3.h"
#include "shell/GameTypes.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class Boss : public engine::Component {
  public:
    // Seconds the body takes to fade out, and from the killing hit until the wave is done.
    static constexpr float kFade = 2.f;
    static constexpr float kDeath = 2.f;
    // Rewards land around the boss, this far either way.
    static constexpr float kRewardScatter = 0.3f;

    // Remaining and full health; the bar shows Health / MaxHealth.
    float Health = 300;
    float MaxHealth = 300;
    // What Init makes the full health: baseHealth against the first weapon (Bullet1 at level
    // 1), and healthPerWeaponLevel more for each level's worth of firepower the ship brings
    // beyond it: the damage a second its weapon lands on a boss over that of the first weapon,
    // less one, up to kTopWeaponLevel - 1. A fight against a stronger weapon is not several
    // times shorter.
    float baseHealth = 300;
    float healthPerWeaponLevel = 0;
    static constexpr float kTopWeaponLevel = 12;

    // Every boss's body: its hit box (width, height) for the ship's bullets.
    static constexpr engine::Vec2 kHitBox{2.1f, 1.5f};
    // How far ahead of the ship's guns a boss's lower edge lies in a fight: from a boss resting
    // at the middle of the screen over a ship near its floor to one at the top.
    static constexpr float kNearestReach = 1.5f, kFarthestReach = 5.f;

    // The firepower of the session's weapon now, in levels of the first weapon: the damage a
    // second that meets a boss's hit box straight ahead at those distances (1 without a session).
    float WeaponLevels() const;
    // The death explosion, inactive until the boss dies.
    engine::Handle<engine::GameObject> Eff;
    // The health bar: its horizontal scale is the health fraction.
    engine::Handle<engine::GameObject> spriteHealth;
    // True from the killing hit on.
    bool isDie = false;
    // The boss's body.
    engine::Handle<engine::SpriteRenderer> spriteRender;

    // Handles the messages BossInit, MoveDone and OnHit (shell/Messages.h), defines the timed
    // call "Move", and hides the boss on EventID::Disable.
    void Awake() override;
    virtual void Init() = 0;
    virtual void MoveDone() = 0;
    virtual void Move() = 0;
    virtual void OnHit(float damage) = 0;

  protected:
    // Kill the tweens on the body and make it opaque white.
    void ResetLook();
    // Health and MaxHealth for the session's weapon now.
    void ResetHealth();
    void SetHealthBar(float fraction);
    // The arrival has happened (for the fight's length).
    void MarkArrival();
    // Steps of the killing hit: fade, clear the field, NEXTLEVEL, then `count` reward requests
    // for one of `rewards` through the director's drop gate, each with bonus Bullet1.
    void Die(std::span<const TypeItem> rewards, int32_t count);
    // Explosion, 2 s, the wave is done, the boss deactivated. StopShots runs first.
    engine::Routine DeathRoutine();
    virtual void StopShots() {}

  private:
    double arrivedAt_ = -1;
};

}  // namespace game
