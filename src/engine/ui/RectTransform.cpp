/*
 * Converts between a UI object's local position, its anchored position, world corners and canvas
 * pixels. The local position is the stored truth, and the anchored one is worked out from the
 * parent's rectangle when asked for. Canvas conversions go through the world frame and the camera,
 * so scale and rotation are included.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace engine {

RectTransform& RectTransform::Of(GameObject& obj) {
    if (auto* r = obj.GetComponent<RectTransform>()) return *r;
    return *obj.AddComponent<RectTransform>();
}

// For a 200 x 100 parent with a centred pivot, anchor (1, 0) gives (100, -50). Without a parent
// rectangle it is zero, and anchored and local positions are equal.
Vec2 RectTransform::AnchorReference() const {
    const GameObject* parent = gameObject().parent();
    const RectTransform* pr = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!pr) return {};
    return {(anchor_.x - pr->pivot_.x) * pr->size_.x, (anchor_.y - pr->pivot_.y) * pr->size_.y};
}

Vec2 RectTransform::anchoredPosition() const {
    const Vec3 p = gameObject().localPosition();
    const Vec2 ref = AnchorReference();
    return {p.x - ref.x, p.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vec2 a) {
    const Vec2 ref = AnchorReference();
    const Vec3 p = gameObject().localPosition();
    gameObject().SetLocalPosition({ref.x + a.x, ref.y + a.y, p.z});
}

void RectTransform::SetSize(Vec2 s) {
    if (s == size_) return;
    GameObject& obj = gameObject();
    // Children keep their anchored positions: shift each by how far its anchor point moves.
    for (size_t i = 0; i < obj.childCount(); ++i) {
        GameObject* ch = obj.GetChild(i);
        if (auto* r = ch->GetComponent<RectTransform>()) {
            // Growing the width from 100 to 140 with a centred pivot moves a child anchored at 1
            // by 0.5 * 40 = 20.
            const Vec2 shift{(r->anchor_.x - pivot_.x) * (s.x - size_.x),
                             (r->anchor_.y - pivot_.y) * (s.y - size_.y)};
            ch->SetLocalPosition(ch->localPosition() + Vec3{shift.x, shift.y, 0});
        }
    }
    // Stored last, because the shifts above need the old size.
    size_ = s;
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    const Rect r = LocalRect();
    const GameObject& o = gameObject();
    return {o.TransformPoint({r.x, r.y, 0}), o.TransformPoint({r.x, r.yMax(), 0}),
            o.TransformPoint({r.xMax(), r.yMax(), 0}), o.TransformPoint({r.xMax(), r.y, 0})};
}

Rect RectTransform::CanvasRect() const {
    const auto corners = WorldCorners();
    // All corners are compared because rotation, and the flip from y up to y down, can make a
    // different one the extreme.
    Vec2 lo = Camera::WorldToScreen(corners[0]), hi = lo;
    for (const Vec3& c : corners) {
        const Vec2 p = Camera::WorldToScreen(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::CanvasToLocal(Vec2 canvasPx) const {
    const Vec3 p = gameObject().InverseTransformPoint(Camera::ScreenToWorld(canvasPx));
    return {p.x, p.y};
}

bool RectTransform::ContainsCanvasPoint(Vec2 canvasPx) const {
    // A rectangle scaled to nothing has no inside.
    const Vec3 s = gameObject().lossyScale();
    if (s.x == 0 || s.y == 0) return false;
    return LocalRect().Contains(CanvasToLocal(canvasPx));
}

}  // namespace engine
