/*
 * Turns a UI rectangle and its colours into what gets drawn. CanvasRect and Quad both reach the
 * rectangle through rect(), which finds it once and keeps a handle; Awake calls it early so the
 * component exists from then on.
 */
#include "engine/ui/Graphic.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Color Graphic::drawColor() const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

void Graphic::Awake() {
    rect();
}

RectTransform& Graphic::rect() const {
    // An empty handle leads to a fresh lookup, which may add the component, so even a const call
    // can change the object.
    if (RectTransform* r = rect_.get()) return *r;
    RectTransform& r = RectTransform::Of(gameObject());
    rect_ = &r;
    return r;
}

Rect Graphic::CanvasRect() const {
    return rect().CanvasRect();
}

DrawQuad Graphic::Quad() const {
    const auto wc = rect().WorldCorners();  // bottom-left, top-left, top-right, bottom-right
    DrawQuad q;
    q.corners = {Camera::WorldToScreen(wc[1]), Camera::WorldToScreen(wc[2]), Camera::WorldToScreen(wc[3]),
                 Camera::WorldToScreen(wc[0])};
    q.center = {(q.corners[0].x + q.corners[2].x) / 2, (q.corners[0].y + q.corners[2].y) / 2};
    const Vec2 top{q.corners[1].x - q.corners[0].x, q.corners[1].y - q.corners[0].y};
    const Vec2 side{q.corners[3].x - q.corners[0].x, q.corners[3].y - q.corners[0].y};
    // Measured between screen corners, so scale is included. A top edge running from (0, 0) to
    // (10, -10) gives a rotation of 45 degrees.
    q.size = {std::hypot(top.x, top.y), std::hypot(side.x, side.y)};
    // Screen y points down: a counter-clockwise turn makes the top edge rise to the right.
    q.rotation = q.size.x > 0 ? std::atan2(-top.y, top.x) * 180.f / std::numbers::pi_v<float> : 0.f;
    return q;
}

}  // namespace engine
