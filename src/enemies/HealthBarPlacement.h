#pragma once
// Keeps a boss's health bar in view: it rides above the boss, but never
// higher than topY (world units), so that a boss near the top of the field
// still shows its bar below the display strip.

#include "engine/core/Component.h"

namespace game {

class HealthBarPlacement final : public engine::Component {
  public:
    // Height of the bar over the boss's centre while there is room.
    float aboveBoss = 1.3f;
    // The highest world y of the bar's centre.
    float topY = 1e9f;

    void Update() override;
};

}  // namespace game
