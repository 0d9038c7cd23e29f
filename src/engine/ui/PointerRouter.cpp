/*
 * Follows each pointer from press to release in a fixed table of slots and turns its movement into
 * calls on components. Press fills a slot with handles to what was hit, Move may turn a UI press
 * into a scroll drag, and Release sends the closing calls and clears the slot. UI calls climb the
 * parents through Bubble, while world calls go straight to the collider's object and its body
 * through Send. Targets are held as handles because receivers run between the steps and may change
 * the scene.
 */
#include "engine/ui/PointerRouter.h"

#include <cmath>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollView.h"

namespace engine {

namespace {

bool HasEnabledButton(const GameObject& o) {
    auto* b = o.GetComponent<Button>();
    return b && b->enabled();
}

}  // namespace

PointerRouter& PointerRouter::Install(World& w) {
    if (PointerRouter* r = w.GetService<PointerRouter>()) return *r;
    auto r = std::make_shared<PointerRouter>(w);
    w.SetService<PointerRouter>(r);
    // Input is handed a bare pointer, so the router lives on through the shared pointer given to
    // the world's services.
    Input::Install(w).SetPointerSink(r.get());
    return *r;
}

PointerRouter* PointerRouter::Get(const World& w) {
    return w.GetService<PointerRouter>();
}

PointerRouter::Slot* PointerRouter::Find(int id) {
    for (auto& s : slots_)
        if (s.active && s.id == id) return &s;
    return nullptr;
}

const PointerRouter::Slot* PointerRouter::Find(int id) const {
    for (auto& s : slots_)
        if (s.active && s.id == id) return &s;
    return nullptr;
}

// When a press reached both the UI and a collider, the UI target is the one reported. It stays
// reported after the press has become a drag.
GameObject* PointerRouter::pressedObject(int id) const {
    const Slot* s = Find(id);
    if (!s) return nullptr;
    return s->onUI ? s->clickTarget.get() : s->worldObj.get();
}

bool PointerRouter::IsPressOnUI(int id) const {
    const Slot* s = Find(id);
    return s && s->onUI;
}

// The canvas object itself is still checked for a button before the walk ends. With no enabled
// button on the way, the hit object is its own target.
GameObject* PointerRouter::ClickTargetOf(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent()) {
        if (HasEnabledButton(*o)) return o;
        if (o->GetComponent<Canvas>()) break;
    }
    return hit;
}

// A disabled scroll view is passed over, so an outer one can take the drag.
ScrollView* PointerRouter::ScrollViewOf(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent()) {
        if (auto* s = o->GetComponent<ScrollView>(); s && s->isActiveAndEnabled()) return s;
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

void PointerRouter::Send(GameObject* obj, const PointerEventData& e, Handler fn) {
    if (!obj) return;
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < obj->components().size(); ++i) {
        Component* c = obj->components()[i].get();
        if (c->isActiveAndEnabled()) (c->*fn)(e);
    }
}

void PointerRouter::Bubble(GameObject* start, const PointerEventData& e, Handler fn) {
    Handle<GameObject> cur(start);
    while (GameObject* o = cur.get()) {
        if (!o->activeInHierarchy()) break;
        // Decided before Send, so a receiver that disables its own button still ends the walk
        // here.
        const bool stop = HasEnabledButton(*o) || o->GetComponent<Canvas>() != nullptr;
        Send(o, e, fn);
        if (stop || e.used) break;
        cur = Handle<GameObject>(o->parent());
    }
}

PointerEventData PointerRouter::MakeEvent(const Slot& s, Vec2 pos, GameObject* raycastObject,
                                          bool world) const {
    PointerEventData e;
    e.pointerId = s.id;
    e.position = pos;
    e.worldPosition = Camera::ScreenToWorld(pos);
    e.pressPosition = s.pressPos;
    e.pointerPress = world ? s.worldObj.get() : s.clickTarget.get();
    e.raycastObject = raycastObject;
    e.inWorld = world;
    return e;
}

void PointerRouter::Press(int id, Vec2 pos) {
    // A second press with the same id first ends the old one as cancelled, so an id never holds
    // two slots.
    if (Find(id)) Release(id, pos, true);
    Slot* s = nullptr;
    for (auto& slot : slots_)
        if (!slot.active) {
            s = &slot;
            break;
        }
    // An ignored pointer gets no slot, so its later Move and Release calls return at once.
    if (!s) {
        LogWarn("Input: more than {} pointers down at once; pointer {} ignored", slots_.size(), id);
        return;
    }
    *s = Slot{};
    s->active = true;
    s->id = id;
    s->pressPos = s->lastPos = pos;

    if (GameObject* hit = Canvas::RaycastTopmost(world_, pos)) {
        s->onUI = true;
        s->hit = hit;
        // The targets must be stored before MakeEvent runs, since it reads pointerPress from the
        // slot.
        s->clickTarget = ClickTargetOf(hit);
        s->scroll = ScrollViewOf(hit);
        s->eligibleForClick = true;
        Bubble(hit, MakeEvent(*s, pos, hit, false), &Component::OnPointerDown);
        if (!collidersUnderUI) return;
    }
    GameObject *obj = nullptr, *body = nullptr;
    PickWorld(world_, Camera::ScreenToWorld(pos), obj, body);
    if (!obj) return;
    s->inWorld = true;
    s->worldObj = obj;
    // Left empty when the body sits on the collider's own object, which would otherwise get each
    // call twice.
    s->bodyObj = body != obj ? body : nullptr;
    const PointerEventData e = MakeEvent(*s, pos, obj, true);
    Send(obj, e, &Component::OnPointerDown);
    // Read through the handle after the first Send, because that receiver may have removed the
    // body's object.
    if (GameObject* b = s->bodyObj.get()) Send(b, e, &Component::OnPointerDown);
}

void PointerRouter::Move(int id, Vec2 pos) {
    Slot* s = Find(id);
    if (!s) return;
    const Vec2 delta{pos.x - s->lastPos.x, pos.y - s->lastPos.y};
    // Kept up to date even when nothing is dragged, because CancelAll releases at this position.
    s->lastPos = pos;
    if (!s->onUI) return;
    ScrollView* sv = s->scroll.get();
    if (!sv) return;
    if (s->dragging) {
        sv->Drag(delta);
        return;
    }
    if (!sv->isActiveAndEnabled()) return;
    // With the default threshold of 10, a move of (6, 8) is exactly 10 and stays a press; (8, 8)
    // is about 11.3 and starts the drag.
    if (std::hypot(pos.x - s->pressPos.x, pos.y - s->pressPos.y) <= dragThreshold) return;
    // The press becomes a drag: release what it pressed, without a click.
    s->dragging = true;
    s->eligibleForClick = false;
    if (!s->upSent) {
        s->upSent = true;
        Bubble(s->hit.get(), MakeEvent(*s, pos, Canvas::RaycastTopmost(world_, pos), false),
               &Component::OnPointerUp);
    }
    // The OnPointerUp receivers may have removed the scroll view, so the handle is read again. The
    // first Drag gets the whole travel since the press, so the content catches up with the
    // pointer.
    if ((sv = s->scroll.get())) {
        sv->BeginDrag();
        sv->Drag({pos.x - s->pressPos.x, pos.y - s->pressPos.y});
    }
}

void PointerRouter::Release(int id, Vec2 pos, bool canceled) {
    Slot* s = Find(id);
    if (!s) return;
    s->lastPos = pos;
    if (s->onUI) {
        if (s->dragging) {
            if (ScrollView* sv = s->scroll.get()) sv->EndDrag();
        } else {
            GameObject* over = canceled ? nullptr : Canvas::RaycastTopmost(world_, pos);
            const PointerEventData e = MakeEvent(*s, pos, over, false);
            GameObject* hit = s->hit.get();
            if (!s->upSent) Bubble(hit, e, &Component::OnPointerUp);
            // Comparing click targets rather than hit objects lets a press on a button's label and
            // a release on its background count as one click.
            if (!canceled && s->eligibleForClick && over && hit &&
                ClickTargetOf(over) == s->clickTarget.get()) {
                // OnPointerUp shares this event and may have marked it used, which would stop the
                // click after its first object.
                e.used = false;
                Bubble(hit, e, &Component::OnPointerClick);
            }
        }
    }
    // Runs apart from the UI branch, since one press can hold both a widget and a collider.
    if (GameObject* obj = s->inWorld ? s->worldObj.get() : nullptr) {
        GameObject *overObj = nullptr, *overBody = nullptr;
        if (!canceled) PickWorld(world_, Camera::ScreenToWorld(pos), overObj, overBody);
        const PointerEventData e = MakeEvent(*s, pos, overObj, true);
        Send(obj, e, &Component::OnPointerUp);
        if (GameObject* b = s->bodyObj.get()) Send(b, e, &Component::OnPointerUp);
        // The handle is read again, so an object that went away during OnPointerUp gets no click.
        if (overObj && overObj == s->worldObj.get()) {
            Send(overObj, e, &Component::OnPointerClick);
            if (GameObject* b = s->bodyObj.get()) Send(b, e, &Component::OnPointerClick);
        }
    }
    *s = Slot{};
}

// Receivers get OnPointerUp, or EndDrag for a scroll view being dragged, but no click.
void PointerRouter::CancelAll() {
    for (auto& s : slots_)
        if (s.active) Release(s.id, s.lastPos, true);
}

void PointerRouter::PickWorld(World& w, const Vec3& p, GameObject*& colliderObject,
                              GameObject*& bodyObject) const {
    // Cleared first, so a missing physics service or an empty spot leaves both null. A collider
    // without a body sets just the first.
    colliderObject = bodyObject = nullptr;
    auto* physics = w.GetService<Physics2D>();
    if (!physics) return;
    Collider2D* c = physics->OverlapPoint({p.x, p.y}, pressLayerMask);
    if (!c) return;
    colliderObject = &c->gameObject();
    if (Rigidbody2D* rb = c->attachedRigidbody()) bodyObject = &rb->gameObject();
}

}  // namespace engine
