#pragma once
// Draws one sprite (by name, from the art set) at its object's pose. The front
// end draws active, enabled renderers by sorting layer, then order.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/ColorTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Vec3.h"

namespace engine {

class SpriteRenderer final : public Component, public ColorTarget {
  public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string_view sprite, float width = 0, float height = 0)
        : sprite_(sprite), width_(width), height_(height) {}

    // Sprite name: the file name under assets/sprites without ".svg"; empty draws nothing.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string_view s) {
        if (sprite_ != s) {
            sprite_.assign(s);
            spriteId = -1;
        }
    }
    // Size in world units before the object's scale; 0 = the sprite's own size (100 px per unit).
    float width() const { return width_; }
    float height() const { return height_; }
    void SetSize(float w, float h) {
        width_ = w;
        height_ = h;
    }

    Color GetColor() const override { return color_; }
    void SetColor(const Color& c) override { color_ = c; }

    // Sorting layers at or below this one are the backdrop: a front end may draw them across
    // its letterbox bars too, where the rest stays inside the canvas.
    static constexpr int32_t kBackdropLayer = -100;

    int32_t sortingLayer = 0;
    int32_t sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    // Cached atlas id for the front end; -1 = not looked up yet.
    int32_t spriteId = -1;

  private:
    std::string sprite_;
    float width_ = 0, height_ = 0;
    Color color_{};
};

}  // namespace engine
