#pragma once
// The ordinary enemy. A chicken enters the field either along a computed
// polyline into its grid cell (msg::ChickenInit, grid waves) or along a named
// waypoint path (SetPath, path waves), waits in place, drops its attack item on
// msg::Attack, dives at the ship and back on msg::MoveAttack, takes damage from
// msg::OnHit, and on death bursts into feathers, drops its weapon bonus (a None
// bonus hides itself) and a food or coin item, and deactivates 0.3 s later
// where it stands. Chickens award no score themselves.
//
// Per kind (typeChicken): Chicken1-3 drop coins or drumsticks, the others
// drumsticks or meat. Chicken9 neither drops on msg::Attack nor dives: it fires
// its two diagonal shots (Chicken9Attack) on its own timer, every 2-4 s while
// alive, in PLAY and inside the field. The barrier chicken (BarrierChicken) and
// the space chicken (SpaceChicken) derive from this class.
//
// Messages handled (shell/Messages.h): ChickenInit, SetBonus, Attack,
// MoveAttack, OnHit. Every chicken hides itself
// on EventID::Disable. Deactivation stops its routines and kills its tweens.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec3.h"
#include "level/GridEntry.h"
#include "level/IPathFollower.h"
#include "level/InfoEnemy.h"
#include "shell/GameTypes.h"

namespace engine {
class WaypointFollower;
}

namespace game {

class Chicken : public engine::Component, public IPathFollower {
  public:
    // Seconds from the killing hit until the chicken deactivates.
    static constexpr float kDeathDelay = 0.3f;
    // Chicken9's own fire timer, seconds between shots.
    static constexpr float kChicken9MinGap = 2.f;
    static constexpr float kChicken9MaxGap = 4.f;

    // Remaining health; 0 once dead.
    float Health = 0;
    // Health at entry.
    float MaxHealth = 0;
    // The explosion, a child; every particle system in its subtree plays at death.
    engine::Handle<engine::GameObject> Eff;
    // Set up with the chicken's template; never changed by the logic.
    TypeChicken typeChicken = TypeChicken::Chicken1;
    // The grid entry flight is over (grid waves only); needed for a dive.
    bool isDone = false;
    // An entry flight or a dive runs.
    bool isMove = false;
    // The weapon bonus dropped at death; None: a bonus item that hides itself.
    TypeBullet idBonus = TypeBullet::None;
    // From the killing hit until the chicken is reactivated.
    bool isDie = false;
    // Home position, local to the parent: the end of the entry path or the path flyer's cell.
    engine::Vec3 posInit{};
    // What msg::Attack drops (and Chicken9's shots).
    TypeItem typeItem = TypeItem::Egg;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Grid entry (msg::ChickenInit): starts Load1.
    void Init(const GridEntry& entry);
    // Grid entry: health from the cell, home at the path's last point; once the loading screen
    // is gone, flies the path (local to the parent) at constant speed in 2 x time x info.Speed s.
    engine::Routine Load1(GridEntry entry);
    // Path entry: health from the cell, home at its grid cell; parked at the path's start, then
    // after the loading screen and the cell's Delay shown and sent along the path (looping when
    // the wave loops), marking the wave as started.
    engine::Routine Load2(std::string namePath, InfoEnemy info, float speed, bool rotation);
    // IPathFollower: starts Load2.
    void SetPath(std::string_view namePath, const InfoEnemy& info, float speed, bool rotation) override;

    void SetBonus(TypeBullet bonus) { idBonus = bonus; }
    // Drops one item of typeItem through the director's gate (not Chicken9, not BarrierChicken).
    virtual void Attack();
    // Chicken9's attack: one item of typeItem with Bullet1 and, only when that one came, a
    // second with Bullet2 from the director's Chicken9 bullet pool.
    void Chicken9Attack();
    // The dive: up to local y 0.5 in 1 s, at the ship (with a small offset) in 2 or 3 s, after
    // 0-1 s back home in 1 s. Only alive, in place (isDone), not moving, in PLAY, and neither
    // Chicken9 nor BarrierChicken.
    void MoveAttack();
    // Damage, ignored while dead, while the loading screen is shown, or outside the play area.
    virtual void OnHit(float damage);
    // The death routine: tweens killed, 0.3 s, deactivated in place.
    engine::Routine Disable();

  protected:
    // The loading screen covers the field.
    bool LoadingShown() const;
    // Plays the explosion's particle systems.
    void PlayEff();
    // The path-wave hook of a space-chicken cell (kind 6): marks the vehicle initialised and
    // fires once.
    void SpaceHook(const InfoEnemy& info);
    engine::WaypointFollower* Follower();

  private:
    engine::Routine Chicken9Timer();
    // The food or coin item of this kind; nothing for BarrierChicken.
    void DropFood();

    engine::WaypointFollower* follower_ = nullptr;
    // Where the running dive goes, local to the parent.
    engine::Vec3 diveTarget_{};
};

}  // namespace game
