#pragma once
// A short tint of an enemy's pictures when it takes damage. Built with the
// enemy; Flash() tints every sprite under the object for kSeconds (game time)
// and puts their own colours back after (or when the enemy is hidden).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec3.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class HitFlash final : public engine::Component {
  public:
    static constexpr float kSeconds = 0.08f;
    static constexpr engine::Color kTint{1, 0.42f, 0.38f, 1};

    // A hidden enemy keeps no tint.
    void OnDisable() override;
    void Update() override;

    void Flash();
    bool flashing() const { return tinted_; }

  private:
    // The pictures under the object, found at the first flash.
    void Collect();
    void Restore();

    std::vector<engine::Handle<engine::SpriteRenderer>> sprites_;
    std::vector<engine::Color> own_;
    float left_ = 0;
    bool collected_ = false, tinted_ = false;
};

// Flashes `enemy` if it carries a HitFlash.
void FlashHit(engine::GameObject& enemy);

}  // namespace game
