#pragma once
// Everything that falls or flies toward the ship and is not an enemy: eggs,
// droppings and enemy bullets that hurt it, food, coins and weapon bonuses
// that reward it. Items are pooled under the item spawner (the chicken
// director): hidden, never destroyed, and reused for later drops of the same
// kind.
//
// Motion: hazards and bonuses fly by their own step (`arrow` x `speed`, in the
// item's rotated frame); food and coins are thrown and left to the physics;
// space bullets are moved by their shooter; hamburgers stay where put.
// Catching: a contact with "Player" or "Safe" (trigger path) or a solid
// contact with "Player" (solid path; coins are worth more, a chicken-9 bullet
// does no harm and a hamburger gives nothing there). Nothing is caught while
// the ship is dead. The floor strip "Floor" removes hazards at once and food
// and coins once they lie still.

#include <span>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec3.h"
#include "level/FallingItem.h"
#include "shell/GameTypes.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

struct ItemSprites;

class Item final : public engine::Component, public FallingItem {
  public:
    // Speed below which a landed item counts as lying still. In a pile items nudge each other
    // for ever: one asleep in the physics, or slower than kSettleSpeed for kSettleSeconds, counts
    // as still too.
    static constexpr float kRestSpeed = 0.00001f;
    static constexpr float kSettleSpeed = 0.04f;
    static constexpr float kSettleSeconds = 0.25f;
    // An item flying by its own step is gone once it is beyond these world x (past the side
    // walls) or y (above or below the field) and moving away.
    static constexpr float kGoneX = 5.f;
    static constexpr float kGoneY = 8.f;

    // Pictures used by Init: the world's ItemSprites (the chicken director registers its own
    // tables); none registered: the game's default art.
    static const ItemSprites& Pictures(const engine::World& w);

    // Set by the spawner before Init.
    TypeItem typeItem = TypeItem::Egg;
    // Init's argument: the bonus kind (BonusBullet), the side (BulletChicken9).
    TypeBullet typeBullet = TypeBullet::None;
    // World units per second of the flight step; 0 for items moved otherwise.
    float speed = 0;
    // Direction of the flight step, in the item's own rotated frame.
    engine::Vec3 arrow{0, -1, 0};
    engine::Rigidbody2D* rigid2D = nullptr;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider2D& other) override;
    void OnCollisionEnter(engine::Collider2D& other) override;

    // Places the item at `pos` and starts its motion by kind. A BonusBullet of kind None
    // deactivates itself (no bonus).
    void Init(const engine::Vec3& pos, TypeBullet type) override;
    // Whether the item's kind is one of `types`.
    bool checkTypes(std::span<const TypeItem> types) const;
    // Deactivates the item and moves it to the front of its siblings (back in the pool).
    void Disable();
    // Waits until the body lies still, then Disable.
    engine::Routine DisableAtRest();

    // FallingItem
    TypeItem ItemType() const override { return typeItem; }
    engine::GameObject& ItemObject() override { return gameObject(); }

    // Food and coins: thrown, then moved by the physics only.
    static bool IsThrown(TypeItem t);

  private:
    void Catch(engine::GameObject& by, bool trigger);
    void ReachFloor();

    // Food and coins that lie on the floor stop meeting other items: what falls on them goes
    // through to the floor, so no heap of contacts builds up (SetResting).
    void SetResting(bool resting);

    engine::SpriteRenderer* sprite_ = nullptr;
    engine::Collider2D* collider_ = nullptr;
    uint16_t flyingMask_ = 0xFFFF;
    engine::RoutineId resting_;
};

}  // namespace game
