#pragma once
// The chicken director of the play field. It schedules the chickens' attacks
// (a random chicken drops its attack item every 0-3 s; from level 4 on random
// chickens dive at the ship), it is the one place where falling items are
// made (the item pool under its own object, behind the drop gate), and it
// serves the enemies: the play-area test for hits, fresh pilot chickens and
// pooled bullets for space chickens, the boss egg bullet.
//
// One instance (Instance), which is also the game's ItemSpawner while it
// lives. Its ticks are timed calls, so they go on while the play field is
// hidden; they only act on active chickens.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Vec3.h"
#include "level/ItemSpawner.h"
#include "player/Item.h"
#include "player/ItemSprites.h"
#include "shell/GameTypes.h"
#include "shell/WorldInstance.h"

namespace game {

class Chicken;
class LevelLoader;

class ChickenDirector final : public engine::Component, public ItemSpawner {
  public:
    // Seconds from the first activation until the attack ticks are scheduled.
    static constexpr float kStartDelay = 3.f;
    // Dive-tick chains running at once at most. Each attack tick adds one until then; the
    // count starts again from 0 at every level reset (EventID::Disable).
    static constexpr int kMaxDiveChains = 8;
    // Dives start on this level.
    static constexpr int32_t kFirstDiveLevel = 4;

    // The director of the world; nullptr when none lives.
    static ChickenDirector* In(const engine::World& w) { return InstanceIn<ChickenDirector>(w); }

    // Item pictures (spriteItems[0] is the egg) and the bonus pictures by weapon kind; the
    // items read them from here while the director lives.
    ItemSprites sprites = ItemSprites::Default();

    // Item prototypes by kind (set in the scene). BulletSpace has none: space chickens bring
    // their own bullet (InitBullet).
    engine::Prefab goBonus;
    engine::Prefab goEgg;
    engine::Prefab goDrumstick;
    engine::Prefab goShit;
    engine::Prefab goGold;
    engine::Prefab goSilver;
    engine::Prefab goRoast1;
    engine::Prefab goRoast2;
    engine::Prefab goBulletChicken9;
    engine::Prefab goBurger;

    // The level loader whose chickens attack; unset: the play field's (GamePlay::In(world())).
    engine::Handle<LevelLoader> loadMap;

    void Awake() override;
    void OnDestroy() override;

    // Attack tick ("InitAttack"): one random active chicken under the loader gets msg::Attack;
    // schedules the next attack tick in 0-3 s and, below the chain cap, a new dive-tick chain
    // in 1-3 s.
    void InitAttack();
    // Dive tick ("InitMoveAttack"): a random direct child of the loader gets msg::MoveAttack
    // when it is active and the level is 4 or more; schedules the next dive tick of its chain in 1-4 s.
    void InitMoveAttack();
    // Dive-tick chains started since the last level reset (at most kMaxDiveChains).
    int diveChains() const { return diveChains_; }

    // The item request: an active pooled item of one of `kinds` (non-empty), its kind set, or
    // nullptr. Drop gate: every request goes ahead on a boss wave of levels 1-3; otherwise a
    // request whose first kind is BonusBullet always does and any other one half of the time.
    // The caller calls Init on the item.
    Item* InstanceItem(std::span<const TypeItem> kinds) override;
    engine::GameObject* ItemRoot() override { return &gameObject(); }

    // An active pooled item made from `prototype` with its kind set to `kind`; no gate.
    // nullptr (logged) only when the prototype is unset or builds no Item.
    Item* GetPool(TypeItem kind, const engine::Prefab& prototype);
    // The prototype for an item kind; nullptr for BulletSpace.
    const engine::Prefab* Prototype(TypeItem kind) const;

    // A boss's egg bullet at world `pos`: a pooled egg falling along (r, -1), r in [-0.3, 0.3],
    // at 0.5-2 units per second. The item's Init is not called.
    Item* InstanceBulletBoss1(const engine::Vec3& pos);
    // A space chicken's bullet made from `bullet` under the director: an idle one of that
    // template is reused (its old tweens killed), else a new one. nullptr when it builds no Item.
    Item* InitBullet(const engine::Prefab& bullet);
    // A pilot chicken: an idle chicken of the loader's first template, or else a new copy of it,
    // with Health 10, scale 1, last child of the loader's object. nullptr (logged) without a
    // loader or template.
    Chicken* InitChicken();

    // Enemies can be hit only strictly inside the visible field: -3.6 < x < 3.6, -6.4 < y < 6.4.
    static bool isEnableOnHit(const engine::Vec3& pos);

  private:
    LevelLoader* Loader() const;

    int diveChains_ = 0;
    std::vector<Chicken*> chickens_;  // scratch of InitAttack
};

}  // namespace game
