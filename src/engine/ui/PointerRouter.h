#pragma once
// Sends pointer presses to the scene. A press goes to the topmost UI object
// under it (Canvas::RaycastTopmost); when the UI takes none, to the collider
// under it in the world.
//
// UI presses: OnPointerDown, OnPointerUp and OnPointerClick go to the enabled
// components of the pressed object and then of its parents, up to the
// nearest object that holds a Button (the button takes them; a button that
// is not interactable takes them too and does nothing), or the canvas, or
// until a receiver calls PointerEventData::Use. A click is a release over
// the same button (or, with no button, the same object) as the press. A press
// inside an enabled ScrollView that moves more than `dragThreshold` pixels
// becomes a drag of that scroll view: the press is released at once (no
// click) and the content follows the pointer.
//
// World presses: OnPointerDown to the collider's object and, if it differs,
// its body's object; OnPointerUp to the same objects on release, wherever it
// happens; OnPointerClick when the release is over the same collider object.
// With `collidersUnderUI` a press reaches the collider under it even when the
// UI took it too.
//
// Input's pointer sink: driven by Input as it applies the events of a frame; works at any
// time scale. Install puts one in a world (and the world's Input, if it has none yet).

#include <array>

#include "engine/core/Object.h"
#include "engine/core/Vec3.h"
#include "engine/input/PointerSink.h"

namespace engine {

class World;
class GameObject;
class ScrollView;
class Component;
struct PointerEventData;

class PointerRouter final : public PointerSink {
  public:
    // Creates the world's router, a service and Input's pointer sink, or returns the one it has.
    static PointerRouter& Install(World& w);
    // nullptr when none is installed.
    static PointerRouter* Get(const World& w);

    explicit PointerRouter(World& w) : world_(w) {}
    PointerRouter(const PointerRouter&) = delete;
    PointerRouter& operator=(const PointerRouter&) = delete;

    // Canvas pixels.
    float dragThreshold = 10.f;
    bool collidersUnderUI = false;
    // Collider layers (bit per Collider2D layer) that presses can land on; shots and pickups
    // flying under a finger should not take the press meant for what is behind them.
    uint32_t pressLayerMask = 0xFFFFFFFFu;

    void Press(int id, Vec2 canvasPx) override;
    void Move(int id, Vec2 canvasPx) override;
    // `canceled`: the pointer was taken away; no click.
    void Release(int id, Vec2 canvasPx, bool canceled) override;
    void CancelAll() override;

    // What pointer `id` pressed and still holds (the button or widget, or the collider's
    // object); nullptr when it is not down or pressed nothing.
    GameObject* pressedObject(int id) const;
    // Whether pointer `id` is down and its press was taken by the UI.
    bool IsPressOnUI(int id) const;

    // The collider's object and its body's object under a world point (both nullptr when none).
    void PickWorld(World& w, const Vec3& p, GameObject*& colliderObject, GameObject*& bodyObject) const;

  private:
    struct Slot {
        bool active = false;
        int id = 0;
        bool onUI = false;
        bool inWorld = false;
        bool eligibleForClick = false;
        bool upSent = false;
        bool dragging = false;
        Vec2 pressPos{}, lastPos{};
        Handle<GameObject> hit;          // UI object under the press
        Handle<GameObject> clickTarget;  // its button, or itself
        Handle<ScrollView> scroll;
        Handle<GameObject> worldObj, bodyObj;
    };
    using Handler = void (Component::*)(const PointerEventData&);

    Slot* Find(int id);
    const Slot* Find(int id) const;
    PointerEventData MakeEvent(const Slot& s, Vec2 pos, GameObject* raycastObject, bool world) const;
    // Calls `fn` on the enabled components of `start` and its parents (see above).
    static void Bubble(GameObject* start, const PointerEventData& e, Handler fn);
    // Calls `fn` on the enabled components of one object.
    static void Send(GameObject* obj, const PointerEventData& e, Handler fn);
    static GameObject* ClickTargetOf(GameObject* hit);
    static ScrollView* ScrollViewOf(GameObject* hit);

    World& world_;
    std::array<Slot, 12> slots_{};
};

}  // namespace engine
