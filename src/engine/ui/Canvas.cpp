/*
 * Keeps each world's list of enabled canvases and walks their object trees for two purposes:
 * finding what a press hits and listing what to draw. Canvases enter the list in OnEnable and
 * leave it in OnDisable or OnDestroy. The two walks must mirror each other: drawing goes parent
 * first and forward through the children, hit testing goes backward, and both apply the same
 * scroll view clipping. A change to the order or clipping of one needs the same change in the
 * other.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace engine {

struct Canvas::Registry {
    std::vector<Canvas*> canvases;  // in enabling order
    std::vector<Canvas*> sorted;

    // The list is a service of the world, made on first use, so canvases of different worlds do
    // not mix.
    static Registry& Of(World& w) {
        if (auto* r = w.GetService<Registry>()) return *r;
        auto r = std::make_shared<Registry>();
        w.SetService<Registry>(r);
        return *r;
    }
    void Remove(Canvas* c) { std::erase(canvases, c); }
    // Sorted afresh each call (orders may change at any time); a stable insertion sort that
    // allocates nothing once warm.
    const std::vector<Canvas*>& Sorted() {
        sorted.assign(canvases.begin(), canvases.end());
        // Only a strictly greater order moves a canvas back, so equal orders keep their enabling
        // order: A(2), B(0), C(2) becomes B, A, C.
        for (size_t i = 1; i < sorted.size(); ++i)
            for (size_t j = i; j > 0 && sorted[j - 1]->sortingOrder > sorted[j]->sortingOrder; --j)
                std::swap(sorted[j - 1], sorted[j]);
        return sorted;
    }
};

namespace {

bool HitsSelf(GameObject& o, Vec2 p) {
    for (auto& c : o.components()) {
        if (auto* g = dynamic_cast<const Graphic*>(c.get())) {
            if (g->enabled() && g->raycastTarget && g->rect().ContainsCanvasPoint(p)) return true;
        } else if (auto* s = dynamic_cast<const ScrollView*>(c.get())) {
            if (s->catchesPresses && RectTransform::Of(o).ContainsCanvasPoint(p)) return true;
        }
    }
    return false;
}

// Reverse drawing order: later children (and their subtrees) first, then the object itself.
GameObject* HitSubtree(GameObject& o, Vec2 p) {
    if (!o.activeInHierarchy()) return nullptr;
    // Outside a clipping view the whole subtree is missed, even children that reach past its edge,
    // because those parts are not drawn either.
    if (auto* s = o.GetComponent<ScrollView>(); s && s->clip && !RectTransform::Of(o).ContainsCanvasPoint(p))
        return nullptr;
    for (size_t i = o.childCount(); i-- > 0;)
        if (GameObject* hit = HitSubtree(*o.GetChild(i), p)) return hit;
    return HitsSelf(o, p) ? &o : nullptr;
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Without the clamp, areas that do not meet would get a negative size: x spans 0 to 100 and
    // 150 to 200 give 100 - 150 = -50, which becomes width 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// The clip is passed by value, so narrowing it for one subtree leaves the siblings' clip as it
// was.
void CollectSubtree(GameObject& o, bool clipped, Rect clip, std::vector<UIDrawItem>& out) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
        auto* g = dynamic_cast<const Graphic*>(c.get());
        if (!g || !g->enabled()) continue;
        UIDrawItem item;
        item.graphic = g;
        item.image = dynamic_cast<const Image*>(g);
        item.text = item.image ? nullptr : dynamic_cast<const Text*>(g);
        if (!item.image && !item.text) continue;
        item.clipped = clipped;
        item.clip = clip;
        item.overBars = g->drawsOverBars;
        out.push_back(item);
    }
    // The object's own graphics were added above with the outer clip; its own rectangle cuts only
    // its children. Nested views intersect, so an inner one cannot widen the area.
    if (auto* s = o.GetComponent<ScrollView>(); s && s->clip) {
        const Rect r = RectTransform::Of(o).CanvasRect();
        clip = clipped ? Intersect(clip, r) : r;
        clipped = true;
    }
    for (size_t i = 0; i < o.childCount(); ++i) CollectSubtree(*o.GetChild(i), clipped, clip, out);
}

}  // namespace

Canvas* Canvas::Create(World& w, std::string_view name, int order) {
    GameObject* o = w.CreateObject(name);
    o->AddComponent<RectTransform>(Vec2{Camera::kCanvasWidth, Camera::kCanvasHeight});
    return o->AddComponent<Canvas>(order);
}

void Canvas::Awake() {
    GameObject& o = gameObject();
    if (o.parent() && o.parent()->GetComponentInParent<Canvas>())
        LogWarn("Canvas '{}' sits under another canvas; canvases are not nested", o.name());
    RectTransform& r = RectTransform::Of(o);
    r.SetPivot({0.5f, 0.5f});
    r.SetSize({Camera::kCanvasWidth, Camera::kCanvasHeight});
    o.SetPosition({0, 0, 0});
    o.SetRotation(0);
    o.SetLocalScale(1.f / Camera::kPixelsPerUnit);
}

void Canvas::OnEnable() {
    auto& reg = Registry::Of(world());
    // A canvas must be listed once, or it would be drawn twice. One that is disabled and enabled
    // again goes behind the others in the list, and so draws above those of equal order.
    if (std::find(reg.canvases.begin(), reg.canvases.end(), this) == reg.canvases.end())
        reg.canvases.push_back(this);
}

void Canvas::OnDisable() {
    Registry::Of(world()).Remove(this);
}

void Canvas::OnDestroy() {
    Registry::Of(world()).Remove(this);
}

GameObject* Canvas::Raycast(Vec2 canvasPx) const {
    if (!isActiveAndEnabled()) return nullptr;
    return HitSubtree(gameObject(), canvasPx);
}

GameObject* Canvas::RaycastTopmost(World& w, Vec2 canvasPx) {
    const auto& list = ActiveCanvases(w);
    for (size_t i = list.size(); i-- > 0;)
        if (GameObject* hit = list[i]->Raycast(canvasPx)) return hit;
    return nullptr;
}

const std::vector<Canvas*>& Canvas::ActiveCanvases(World& w) {
    // The result is the registry's own vector, refilled by the next call; copy it to keep it
    // longer.
    auto& reg = Registry::Of(w);
    return reg.Sorted();
}

void Canvas::CollectDrawList(World& w, std::vector<UIDrawItem>& out) {
    for (Canvas* c : ActiveCanvases(w)) {
        if (!c->isActiveAndEnabled()) continue;
        // The caller's vector may already hold items, so only those from here on belong to this
        // canvas. The flag is only ever raised, which keeps a graphic's own drawsOverBars.
        const size_t first = out.size();
        CollectSubtree(c->gameObject(), false, {}, out);
        if (c->drawsOverBars)
            for (size_t i = first; i < out.size(); ++i) out[i].overBars = true;
    }
}

}  // namespace engine
