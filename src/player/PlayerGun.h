#pragma once
// Turns one tick of the ship's fire timer into one volley: gathers a batch of
// bullets (as many as the weapon level, at most 12; 12 in max-bullet mode) from its pool
// and hands it to the pattern of the current weapon kind.
//
// The pool is the manager's own children, each a PlayerBullet; a bullet is free
// while its object is inactive. Free bullets gather at the front (a bullet
// that hits or leaves goes there) and handed-out ones go to the back, so the
// reuse step looks at the first child only and stops at the first bullet in
// flight. The pool grows to the most bullets ever in flight plus one batch.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "player/WeaponPatterns.h"
#include "shell/WorldInstance.h"

namespace game {

class PlayerBullet;

class PlayerGun final : public engine::Component {
  public:
    // Only the first is used; it must build a bullet that stays inactive until its Init.
    std::vector<engine::Prefab> prbBullet;

    // The one bullet manager of the world; nullptr when none lives.
    static PlayerGun* In(const engine::World& w) { return InstanceIn<PlayerGun>(w); }

    // Volleys fired so far (diagnostics).
    uint64_t volleys = 0;

    void Awake() override;
    void OnDestroy() override;

    // One volley (nothing outside PLAY): the gun sound of the weapon kind, a batch, the pattern.
    void AddBullet();
    // Gathers a batch of `n` bullets: free ones from the front of the pool into the last slots
    // (moved to the back, rotation reset), new ones from the template into the first slots.
    std::span<PlayerBullet* const> FillBatch(size_t n);
    // Hands the batch to the pattern of the session's weapon kind (read now), in PLAY only.
    void IntanceBullet(std::span<PlayerBullet* const> batch);
    // The patterns of Bullet1, Bullet2 and Bullet3.
    void Fire0(std::span<PlayerBullet* const> batch);
    void Fire1(std::span<PlayerBullet* const> batch);
    void Fire2(std::span<PlayerBullet* const> batch);

  private:
    // Fires the listed slots of the row for the batch's size; the other slots stay free.
    void Fire(const PatternTable& table, std::span<PlayerBullet* const> batch);
    // Bullets of the batch that did not fly go back to the front of the pool.
    void ReturnUnfired(std::span<PlayerBullet* const> batch);

    std::vector<PlayerBullet*> batch_;
};

}  // namespace game
