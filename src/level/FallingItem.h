#pragma once
// What the level loader and the play field need from a falling item (egg,
// food, coin, weapon bonus, enemy bullet). The item's component implements
// it; the items live under the item spawner's root object.

#include "engine/core/Vec3.h"
#include "shell/GameTypes.h"

namespace engine {
class GameObject;
}

namespace game {

class FallingItem {
  public:
    virtual ~FallingItem() = default;

    // The item's kind, set by the spawner before Init.
    virtual TypeItem ItemType() const = 0;
    // Places the item at `pos` (world units) and starts its motion; `type` is the weapon kind
    // a BonusBullet carries (None hides it).
    virtual void Init(const engine::Vec3& pos, TypeBullet type) = 0;
    // The item's scene object.
    virtual engine::GameObject& ItemObject() = 0;
};

}  // namespace game
