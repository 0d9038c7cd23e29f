#pragma once
// Base of the UI pictures (Image, Text): a colour that colour and fade tweens
// drive, a tint that a button sets for its pressed and disabled looks (the
// drawn colour is colour x tint), and whether presses can land on it.
// A graphic gets a RectTransform on its object when it wakes if it has none.

#include <array>

#include "engine/core/ColorTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec3.h"

namespace engine {

class RectTransform;

// Where to draw a graphic, in canvas pixels (origin top-left, y down).
struct DrawQuad {
    // Corners of the rectangle as drawn: top-left, top-right, bottom-right, bottom-left of the
    // unrotated picture.
    std::array<Vec2, 4> corners{};
    Vec2 center{};
    // Drawn size in canvas pixels (the rectangle's size times the objects' scale).
    Vec2 size{};
    // Counter-clockwise degrees on screen.
    float rotation = 0;
};

class Graphic : public Component, public ColorTarget {
  public:
    Color GetColor() const override { return color_; }
    void SetColor(const Color& c) override { color_ = c; }
    Color color() const { return color_; }
    // Set by Button; white otherwise.
    Color tint() const { return tint_; }
    void SetTint(const Color& t) { tint_ = t; }
    // Colour x tint.
    Color drawColor() const;

    // Whether pointer presses can land on this graphic.
    bool raycastTarget = true;
    // Drawn over the letterbox bars too, where the rest of its canvas stays inside (a backdrop
    // larger than the canvas fills the bars of a tall or wide window).
    bool drawsOverBars = false;

    void Awake() override;
    // The object's rectangle (added if missing).
    RectTransform& rect() const;
    Rect CanvasRect() const;
    DrawQuad Quad() const;

  protected:
    Graphic() = default;
    explicit Graphic(const Color& c) : color_(c) {}

  private:
    Color color_{};
    Color tint_{};
    mutable Handle<RectTransform> rect_;
};

}  // namespace engine
