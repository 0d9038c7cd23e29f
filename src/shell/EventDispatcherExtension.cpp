/*
 * Each call finds its dispatcher through the world of the component, object or world it is given.
 * Instance creates a missing dispatcher, so even a post that nobody listens to leaves one in the
 * world.
 */
#include "shell/EventDispatcherExtension.h"

#include <utility>

namespace game {

ListenerId RegisterListener(engine::Component* listener, EventID eventID, EventCallback callback) {
    return EventDispatcher::Instance(listener->world())
        .RegisterListener(eventID, listener, std::move(callback));
}

ListenerId RegisterListener(engine::GameObject* listener, EventID eventID, EventCallback callback) {
    return EventDispatcher::Instance(listener->world())
        .RegisterListener(eventID, listener, std::move(callback));
}

ListenerId RegisterListener(engine::World& w, EventID eventID, EventCallback callback) {
    // The null owner keeps this registration until RemoveListener or ClearAllListener takes it
    // out.
    return EventDispatcher::Instance(w).RegisterListener(eventID, nullptr, std::move(callback));
}

void PostEvent(const engine::Component* sender, EventID eventID, const engine::Value& param) {
    EventDispatcher::Instance(sender->world()).PostEvent(eventID, param);
}

void PostEvent(engine::World& w, EventID eventID, const engine::Value& param) {
    EventDispatcher::Instance(w).PostEvent(eventID, param);
}

}  // namespace game
