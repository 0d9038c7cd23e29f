#pragma once
// The rectangle of a UI object. The object's transform stays the truth for
// where it is (tweens move it as any other object): its local position is the
// pivot's place in the parent's local frame, in canvas pixels, y up, counted
// from the parent's pivot. The anchor (0..1 of the parent rectangle) and the
// anchored position (pixels from that anchor point) are another way to read
// and write that same position; when a parent's size changes, its children
// keep their anchored positions.
//
// Under a Canvas the local frames are canvas pixels and world positions are
// world units (the canvas object is scaled by 1/100), so a UI object's
// position() can be compared with the world position of a sprite or a touch.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec3.h"

namespace engine {

class RectTransform final : public Component {
  public:
    RectTransform() = default;
    RectTransform(Vec2 size, Vec2 anchor = {0.5f, 0.5f}, Vec2 pivot = {0.5f, 0.5f})
        : size_(size), anchor_(anchor), pivot_(pivot) {}

    // The object's rectangle, added if it has none.
    static RectTransform& Of(GameObject& obj);

    // Size in the object's local pixels (before its scale).
    Vec2 size() const { return size_; }
    // Children keep their anchored positions.
    void SetSize(Vec2 s);
    // 0..1 of the parent rectangle, (0, 0) bottom-left.
    Vec2 anchor() const { return anchor_; }
    // Keeps the object where it is (its anchored position changes).
    void SetAnchor(Vec2 a) { anchor_ = a; }
    // The point the local position names, 0..1 of this rectangle, (0, 0) bottom-left.
    Vec2 pivot() const { return pivot_; }
    // Keeps the local position (the rectangle moves around the pivot).
    void SetPivot(Vec2 p) { pivot_ = p; }

    // Pixels from the anchor point of the parent rectangle to the pivot, y up.
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);

    // The rectangle in the object's local frame (pixels, y up, origin at the pivot).
    Rect LocalRect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }
    // Its corners in world units: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> WorldCorners() const;
    // Axis-aligned bounds in canvas pixels (origin top-left, y down), scale and rotation included.
    Rect CanvasRect() const;
    // Whether a canvas point lies on the rectangle (rotation and scale respected).
    bool ContainsCanvasPoint(Vec2 canvasPx) const;
    // A canvas point in this object's local frame (pixels, y up, origin at the pivot).
    Vec2 CanvasToLocal(Vec2 canvasPx) const;

  private:
    // Anchor point of this rectangle inside the parent's local frame.
    Vec2 AnchorReference() const;

    Vec2 size_{100, 100};
    Vec2 anchor_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
};

}  // namespace engine
