/*
 * Forwards registrations and posts to the one dispatcher, which is created on first use; a post
 * without a payload sends an empty Value, and the sender is ignored.
 */
#include "shell/EventDispatcherExtension.h"

#include <utility>

namespace game {

ListenerId RegisterListener(engine::Object* listener, EventID eventID, EventCallback callback) {
    return EventDispatcher::Instance().RegisterListener(eventID, listener, std::move(callback));
}

void PostEvent(const engine::Object* /*sender*/, EventID eventID, const engine::Value& param) {
    EventDispatcher::Instance().PostEvent(eventID, param);
}

void PostEvent(const engine::Object* /*sender*/, EventID eventID) {
    EventDispatcher::Instance().PostEvent(eventID, engine::Value{});
}

}  // namespace game
