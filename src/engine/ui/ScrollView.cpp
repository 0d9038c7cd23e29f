/*
 * Moves a content object inside a viewport by drag, glide, mouse wheel or direct request, and
 * keeps it within bounds. Each of these shifts the content and then calls Clamp, which measures it
 * in the viewport's local frame and pulls it back. Between BeginDrag and EndDrag, Drag adds up the
 * distance really moved, and Update turns that into a velocity. After the drag, Update uses the
 * velocity to let the content glide to a stop.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr float kStopSpeed = 1.f;  // px/s below which a glide ends
}

// Content corners go from world to viewport-local space, so the result can be compared directly
// with the viewport's LocalRect. Returns false, leaving `out` untouched, when there is no content
// or it has no rectangle.
bool ScrollView::ContentBounds(Rect& out) const {
    GameObject* c = content_.get();
    if (!c) return false;
    auto* rt = c->GetComponent<RectTransform>();
    if (!rt) return false;
    const GameObject& view = gameObject();
    const auto corners = rt->WorldCorners();
    Vec3 lo = view.InverseTransformPoint(corners[0]), hi = lo;
    for (const Vec3& w : corners) {
        const Vec3 p = view.InverseTransformPoint(w);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

// `d` is in viewport-local pixels. `any` skips the axis locks, which clamping and direct
// positioning need.
void ScrollView::MoveContent(Vec2 d, bool any) {
    GameObject* c = content_.get();
    if (!c) return;
    if (!any) {
        if (!horizontal) d.x = 0;
        if (!vertical) d.y = 0;
    }
    if (d.x == 0 && d.y == 0) return;
    const GameObject& view = gameObject();
    // Subtracting the transformed origin leaves a pure offset, with the viewport's own position
    // cancelled out.
    const Vec3 worldDelta = view.TransformPoint({d.x, d.y, 0}) - view.TransformPoint({0, 0, 0});
    c->SetPosition(c->position() + worldDelta);
}

// Returns the correction it applied, which callers use to tell that an edge was reached. For a
// viewport from -100 to 100 and content from -90 to 210, the gap on the left gives off.x = -10.
Vec2 ScrollView::Clamp() {
    Rect cb;
    if (!ContentBounds(cb)) return {};
    const Rect vb = RectTransform::Of(gameObject()).LocalRect();
    Vec2 off{};
    if (cb.width >= vb.width) {
        if (cb.x > vb.x)
            off.x = vb.x - cb.x;
        else if (cb.xMax() < vb.xMax())
            off.x = vb.xMax() - cb.xMax();
    } else {
        off.x = vb.x - cb.x;  // keep to the left
    }
    if (cb.height >= vb.height) {
        if (cb.y > vb.y)
            off.y = vb.y - cb.y;
        else if (cb.yMax() < vb.yMax())
            off.y = vb.yMax() - cb.yMax();
    } else {
        off.y = vb.yMax() - cb.yMax();  // keep to the top
    }
    // Tiny float residue is not worth a move.
    if (std::fabs(off.x) < 1e-3f) off.x = 0;
    if (std::fabs(off.y) < 1e-3f) off.y = 0;
    MoveContent(off, true);
    return off;
}

Vec2 ScrollView::contentPosition() const {
    GameObject* c = content_.get();
    auto* rt = c ? c->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->anchoredPosition() : Vec2{};
}

void ScrollView::SetContentPosition(Vec2 anchored, bool clamp) {
    GameObject* c = content_.get();
    if (!c) return;
    RectTransform::Of(*c).SetAnchoredPosition(anchored);
    velocity_ = {};
    if (clamp) Clamp();
}

// On each axis 0 means the left or bottom edges meet and 1 the right or top ones. A 200 wide
// viewport starting at -100 with 300 wide content starting at -150 gives 50 / 100 = 0.5. An axis
// on which the content fits reports 0.
Vec2 ScrollView::normalizedPosition() const {
    Rect cb;
    if (!ContentBounds(cb)) return {};
    const Rect vb = RectTransform::Of(gameObject()).LocalRect();
    Vec2 n{};
    if (cb.width > vb.width) n.x = (vb.x - cb.x) / (cb.width - vb.width);
    if (cb.height > vb.height) n.y = (vb.y - cb.y) / (cb.height - vb.height);
    return n;
}

void ScrollView::SetNormalizedPosition(Vec2 n) {
    Rect cb;
    if (!ContentBounds(cb)) return;
    const Rect vb = RectTransform::Of(gameObject()).LocalRect();
    Vec2 d{};
    // Solves the normalizedPosition formula for the content's edge, then subtracts the present
    // edge to get the move.
    if (cb.width > vb.width) d.x = (vb.x - std::clamp(n.x, 0.f, 1.f) * (cb.width - vb.width)) - cb.x;
    if (cb.height > vb.height) d.y = (vb.y - std::clamp(n.y, 0.f, 1.f) * (cb.height - vb.height)) - cb.y;
    MoveContent(d, true);
    velocity_ = {};
    Clamp();
}

// Brings the target's position to the middle of the viewport; Clamp then holds it back near the
// ends of the content.
void ScrollView::ScrollTo(const GameObject& target) {
    const GameObject& view = gameObject();
    const Vec3 p = view.InverseTransformPoint(target.position());
    const Vec2 centre = RectTransform::Of(gameObject()).LocalRect().center();
    MoveContent({centre.x - p.x, centre.y - p.y}, true);
    velocity_ = {};
    Clamp();
}

void ScrollView::Awake() {
    RectTransform::Of(gameObject());
}

void ScrollView::BeginDrag() {
    if (!isActiveAndEnabled()) return;
    dragging_ = true;
    velocity_ = {};
    dragSinceUpdate_ = {};
}

void ScrollView::Drag(Vec2 canvasDelta) {
    if (!dragging_ || !isActiveAndEnabled()) return;
    // Canvas pixels (y down) -> world -> viewport-local pixels (y up).
    const GameObject& view = gameObject();
    // Two points are converted and subtracted because a delta has no position of its own.
    const Vec3 a = view.InverseTransformPoint(Camera::ScreenToWorld({0, 0}));
    const Vec3 b = view.InverseTransformPoint(Camera::ScreenToWorld(canvasDelta));
    Vec2 d{b.x - a.x, b.y - a.y};
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    MoveContent(d);
    const Vec2 off = Clamp();
    // Counts the distance after clamping: a drag of 30 pushed back by 10 adds 20, so pulling
    // against an edge builds up no speed.
    dragSinceUpdate_.x += d.x + off.x;
    dragSinceUpdate_.y += d.y + off.y;
}

void ScrollView::EndDrag() {
    if (!dragging_) return;
    dragging_ = false;
    // With inertia on, the velocity is kept for Update to glide with.
    if (!inertia) velocity_ = {};
}

void ScrollView::ApplyWheel() {
    const Input* in = Input::Get(world());
    if (!in || in->wheelDelta() == 0 || dragging_) return;
    // Only the view under the mouse, and not through a panel drawn over it.
    bool over = false;
    for (const GameObject* o = Canvas::RaycastTopmost(world(), in->mousePosition()); o; o = o->parent()) {
        if (o == &gameObject()) {
            over = true;
            break;
        }
    }
    if (!over) return;
    // Wheel up shows what lies above: the content moves down (or right for a sideways view).
    const float d = -in->wheelDelta() * wheelStep;
    // The vertical axis wins when both are enabled.
    MoveContent({vertical ? 0 : -d, vertical ? d : 0});
    velocity_ = {};
    Clamp();
}

void ScrollView::Update() {
    ApplyWheel();
    // Unscaled time keeps scrolling alive when the game's time scale is zero.
    const float dt = world().unscaledDeltaTime();
    // Guards the division below; distance dragged so far stays for the next update.
    if (dt <= 0) return;
    if (dragging_) {
        const Vec2 v{dragSinceUpdate_.x / dt, dragSinceUpdate_.y / dt};
        // Smooths the velocity: at 60 updates a second it moves a sixth of the way to the new
        // value, and from 0.1 s upwards it takes that value whole.
        const float k = std::min(dt * 10.f, 1.f);
        velocity_ = {velocity_.x + (v.x - velocity_.x) * k, velocity_.y + (v.y - velocity_.y) * k};
        // A finger held still then feeds in zero, so the speed fades before release.
        dragSinceUpdate_ = {};
        return;
    }
    if (!inertia || (velocity_.x == 0 && velocity_.y == 0)) return;
    MoveContent({velocity_.x * dt, velocity_.y * dt});
    const Vec2 off = Clamp();
    // The rate is the share of speed left after one second, whatever the frame rate: 0.25 leaves
    // half after half a second.
    const float keep = std::pow(decelerationRate, dt);
    // An axis that Clamp had to correct has hit an edge and stops, while the other glides on.
    velocity_ = {off.x != 0 ? 0 : velocity_.x * keep, off.y != 0 ? 0 : velocity_.y * keep};
    if (std::hypot(velocity_.x, velocity_.y) < kStopSpeed) velocity_ = {};
}

// Drops a drag in progress, so a view enabled again neither glides nor follows the old pointer.
void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    dragSinceUpdate_ = {};
}

}  // namespace engine
