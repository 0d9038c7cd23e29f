#pragma once
// The barrier chicken: a chicken behind a steel plate that never attacks,
// never dives and drops nothing. It only soaks up bullets, shows a cracked
// plate once its health is down to half, and dies without a death sound.

#include <array>
#include <string>

#include "enemies/Chicken.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class BarrierChicken final : public Chicken {
  public:
    BarrierChicken() { typeChicken = TypeChicken::BarrierChicken; }

    // [0] whole, [1] damaged.
    std::array<std::string, 2> sprites{"barrier", "barrier_damaged"};
    // Shows the sprites.
    engine::Handle<engine::SpriteRenderer> spriteRender;

    // The chicken's activation, then the whole plate.
    void OnEnable() override;
    // The chicken's ignore rules; the damaged plate at half health or less; at 0 the explosion
    // and the death routine, nothing dropped.
    void OnHit(float damage) override;

  private:
    void Show(size_t i);
};

}  // namespace game
