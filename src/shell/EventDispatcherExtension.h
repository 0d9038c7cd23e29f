#pragma once
// Registering and posting without naming the dispatcher. The listener passed
// to RegisterListener owns the callback: once it is destroyed the callback is
// dropped. The sender of a post is not used.

#include "engine/core/Object.h"
#include "engine/core/Value.h"
#include "shell/EventDispatcher.h"
#include "shell/GameTypes.h"

namespace game {

ListenerId RegisterListener(engine::Object* listener, EventID eventID, EventCallback callback);
void PostEvent(const engine::Object* sender, EventID eventID, const engine::Value& param);
void PostEvent(const engine::Object* sender, EventID eventID);

}  // namespace game
