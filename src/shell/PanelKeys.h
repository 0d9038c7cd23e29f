#pragma once
// Keyboard use of the result and settings panels: a panel reads keys from the
// frame after it opened, so the key press that opened it does not also act on
// it, and none while an advertisement covers the screen.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/services/AdService.h"

namespace game {

// The world's input when keys may act on a panel opened at frame `openFrame`; nullptr otherwise.
inline const engine::Input* PanelInput(const engine::Component& panel, uint64_t openFrame) {
    if (panel.world().frameCount() <= openFrame) return nullptr;
    if (const engine::AdService* ads = engine::AdService::Of(panel.world());
        ads && ads->IsShowingFullScreen())
        return nullptr;
    return engine::Input::Get(panel.world());
}

// Whether any of `keys` went down this frame.
template <typename... K>
bool AnyKeyDown(const engine::Input& in, K... keys) {
    return (in.GetKeyDown(keys) || ...);
}

// The object of the button or check box a key presses; nullptr when it is unset or gone.
template <typename C>
engine::GameObject* ObjectOf(const engine::Handle<C>& h) {
    C* c = h.get();
    return c ? &c->gameObject() : nullptr;
}

}  // namespace game
