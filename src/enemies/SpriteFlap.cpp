#include "enemies/SpriteFlap.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/WorldInstance.h"

namespace game {
namespace {

// Flaps woken so far in the world.
struct FlapSerial {
    uint32_t next = 0;
};

}  // namespace

void SpriteFlap::Awake() {
    renderer_ = gameObject().GetComponent<engine::SpriteRenderer>();
}

void SpriteFlap::OnEnable() {
    // Spread the phases without drawing from the game's random numbers.
    uint32_t& serial = StateOf<FlapSerial>(world()).next;
    clock_ = period > 0 ? static_cast<float>((serial++ * 7u) % 16u) / 16.f * period : 0;
    showingB_ = false;
    if (renderer_) renderer_->SetSprite(frameA);
}

void SpriteFlap::Update() {
    if (!renderer_ || period <= 0) return;
    clock_ += world().deltaTime();
    if (clock_ < period) return;
    clock_ -= period;
    if (clock_ >= period) clock_ = 0;  // a long stall does not make it flicker
    showingB_ = !showingB_;
    renderer_->SetSprite(showingB_ ? frameB : frameA);
}

}  // namespace game
