#pragma once
// What every bullet of a boss's shot pattern carries: it leaves once it is
// more than 10 units from the centre of the field, harms the ship it touches
// (msg::ShipHit to the object tagged "Player") and flies on, and hides when the
// level is reset (EventID::Disable).

#include "engine/core/Component.h"

namespace game {

class BossBullet final : public engine::Component {
  public:
    static constexpr float kReach = 10.f;

    void Awake() override;
    // Its life: past kReach it goes. Checked each frame rather than by a routine, so that a
    // fight's hundreds of bullets need no routine frames.
    void Update() override;
    void OnTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace game
