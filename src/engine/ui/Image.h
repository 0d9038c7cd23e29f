#pragma once
// A UI picture: a sprite from the art set stretched over the object's
// rectangle, tinted, optionally cut to a horizontal fill for progress bars.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

class Image final : public Graphic {
  public:
    Image() = default;
    explicit Image(std::string_view sprite, const Color& c = {}) : Graphic(c), sprite_(sprite) {}

    // Sprite name (file name under assets/sprites without ".svg"); empty draws a plain
    // rectangle in the colour.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string_view s);
    // Shown instead of the sprite while not empty (a button's pressed sprite).
    const std::string& overrideSprite() const { return override_; }
    void SetOverrideSprite(std::string_view s);
    // What the front end draws.
    const std::string& activeSprite() const { return override_.empty() ? sprite_ : override_; }

    // Share of the picture shown from the left edge, 0..1 (clamped).
    float fillAmount() const { return fill_; }
    void SetFillAmount(float f) { fill_ = f < 0 ? 0 : (f > 1 ? 1 : f); }
    // Fit the sprite inside the rectangle keeping its proportions, instead of stretching it.
    bool preserveAspect = false;

    // Cached atlas id of activeSprite() for the front end; -1 = not looked up yet.
    mutable int32_t spriteId = -1;

  private:
    std::string sprite_;
    std::string override_;
    float fill_ = 1;
};

}  // namespace engine
