#pragma once
// Registering and posting without naming the dispatcher: the listener's or
// sender's world has it. The listener owns the callback: once it is destroyed
// the callback is dropped.

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"
#include "shell/EventDispatcher.h"
#include "shell/GameTypes.h"

namespace game {

// Registers on the dispatcher of the listener's world; the callback lives as long as the
// listener.
ListenerId RegisterListener(engine::Component* listener, EventID eventID, EventCallback callback);
ListenerId RegisterListener(engine::GameObject* listener, EventID eventID, EventCallback callback);
// Without an owner: the callback never expires.
ListenerId RegisterListener(engine::World& w, EventID eventID, EventCallback callback);
// Posts on the dispatcher of the sender's world.
void PostEvent(const engine::Component* sender, EventID eventID, const engine::Value& param = {});
void PostEvent(engine::World& w, EventID eventID, const engine::Value& param = {});
// A post needs a world: no sender, no post.
void PostEvent(std::nullptr_t, EventID, const engine::Value& = {}) = delete;

}  // namespace game
