#pragma once
// Two-frame flapping: swaps the sprite of the SpriteRenderer on the same
// object between two pictures at a steady pace, in game time, each flapper
// starting at its own point of the beat so that a flock does not flap in step.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class SpriteFlap final : public engine::Component {
  public:
    SpriteFlap() = default;
    SpriteFlap(std::string a, std::string b, float period = 0.16f)
        : frameA(std::move(a)), frameB(std::move(b)), period(period) {}

    std::string frameA;
    std::string frameB;
    // Seconds each picture stays.
    float period = 0.16f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    engine::SpriteRenderer* renderer_ = nullptr;
    float clock_ = 0;
    bool showingB_ = false;
};

}  // namespace game
