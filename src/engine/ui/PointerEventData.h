#pragma once
// What a pointer call (OnPointerDown, OnPointerUp, OnPointerClick) tells its receiver.

#include "engine/core/Vec3.h"

namespace engine {

class GameObject;

struct PointerEventData {
    // Touch id, or -1 for the mouse.
    int pointerId = 0;
    // Where the pointer is now, canvas pixels (origin top-left, y down), and in world units.
    Vec2 position{};
    Vec3 worldPosition{};
    // Where the press began, canvas pixels.
    Vec2 pressPosition{};
    // The object the press went to: the button that holds the pressed widget, else the widget
    // or collider object itself.
    GameObject* pointerPress = nullptr;
    // The topmost object under the pointer at this event (a UI widget or a collider's object);
    // nullptr when there is none.
    GameObject* raycastObject = nullptr;
    // True when the press landed on a collider in the world rather than on the UI.
    bool inWorld = false;

    // A receiver may stop the call from going on to the parent objects.
    void Use() const { used = true; }
    mutable bool used = false;
};

}  // namespace engine
