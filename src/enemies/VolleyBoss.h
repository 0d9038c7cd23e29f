#pragma once
// The volley boss: no shot patterns. After every move it bobs nine times and
// drops a boss egg at the end of each bob, and it drops a weapon bonus when
// its health falls into the 60 %, 30 % and 10 % bands, one band after the
// other: a band that one hit jumps over is never paid, nor any after it.
//
// Messages: BossInit (health 1500), MoveDone, OnHit (shell/Messages.h); the
// timed call "Move".

#include <cstdint>

#include "enemies/Boss.h"

namespace game {

class VolleyBoss final : public Boss {
  public:
    static constexpr float kFullHealth = 1500.f;

    VolleyBoss() { baseHealth = kFullHealth; }
    static constexpr int kVolleyLegs = 9;

    // Bonuses dropped in this fight, minus one.
    int32_t id = -1;

    void Init() override;
    void MoveDone() override;
    void Move() override;
    // A volley and the next move in 3-4 s; nothing once dead or hidden.
    void Attack();
    // Nine bobs of 0.2 s, one egg at the end of each.
    void Volley();
    void OnHit(float damage) override;

  private:
    void VolleyLeg(int leg, float baseY);
    void ShootEgg();
    void DropBonus();
    bool Gone() const;
};

}  // namespace game
