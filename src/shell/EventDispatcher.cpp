#include "shell/EventDispatcher.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "shell/WorldInstance.h"

namespace game {
EventDispatcher& EventDispatcher::Instance(engine::World& w) {
    if (EventDispatcher* d = InstanceIn<EventDispatcher>(w)) return *d;
    engine::GameObject* obj = w.CreateObject(kObjectName);
    w.DontDestroyOnLoad(obj);
    auto* d = obj->AddComponent<EventDispatcher>();
    // Awake made it the instance unless the object was built inactive.
    SetInstanceIn(w, d);
    d->isInstance_ = true;
    return *d;
}

EventDispatcher* EventDispatcher::Existing(const engine::World& w) {
    return InstanceIn<EventDispatcher>(w);
}

void EventDispatcher::Awake() {
    if (EventDispatcher* d = InstanceIn<EventDispatcher>(world()); d && d != this) {
        world().Destroy(&gameObject());
        return;
    }
    SetInstanceIn(world(), this);
    isInstance_ = true;
}

void EventDispatcher::OnDestroy() {
    if (!isInstance_) return;
    ClearAllListener();
    ClearInstanceIn(world(), this);
    isInstance_ = false;
}

EventDispatcher::List& EventDispatcher::Writable(std::shared_ptr<List>& list) {
    // A post in progress holds its own reference to the list it walks.
    if (list.use_count() > 1) list = std::make_shared<List>(*list);
    return *list;
}

ListenerId EventDispatcher::RegisterListener(EventID eventID, engine::Object* owner, EventCallback callback) {
    auto& list = listeners_[eventID];
    if (!list) list = std::make_shared<List>();
    const ListenerId id{++lastId_};
    List& l = Writable(list);
    // Owners that are gone leave their entries until a post of the event walks past them; an event
    // seldom posted would gather them for ever (a rocket registers for each flight). So a full list
    // drops them first, and keeps room for as many again as live, which keeps this amortised.
    if (l.size() == l.capacity()) {
        std::erase_if(l, [](const Listener& e) { return e.owner.IsGone(); });
        l.reserve(2 * l.size() + 1);
    }
    l.push_back({id, engine::Handle<engine::Object>(owner), std::move(callback)});
    return id;
}

void EventDispatcher::RemoveListener(EventID eventID, ListenerId id) {
    auto it = listeners_.find(eventID);
    if (it == listeners_.end() || !id) return;
    const List& current = *it->second;
    // Searches the list read-only, so an unknown id costs no copy.
    auto pos = std::find_if(current.rbegin(), current.rend(), [id](const Listener& l) { return l.id == id; });
    if (pos == current.rend()) return;
    // Kept as an index because Writable may replace the list, which would leave an iterator
    // pointing into the old one. The distance to rend counts the match itself: for the third of
    // five entries it is 3, giving index 2.
    const auto index = static_cast<std::size_t>(std::distance(pos, current.rend()) - 1);
    List& list = Writable(it->second);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}

void EventDispatcher::PostEvent(EventID eventID, const engine::Value& param) {
    auto it = listeners_.find(eventID);
    if (it == listeners_.end()) return;
    if (it->second->empty()) {
        listeners_.erase(it);
        return;
    }
    // Walk the list as it is now; changes made by callbacks copy it first.
    const std::shared_ptr<List> snapshot = it->second;
    bool sawDead = false;
    for (const Listener& l : *snapshot) {
        if (l.owner.IsGone()) {
            sawDead = true;
            continue;
        }
        try {
            l.callback(param);
        } catch (const std::exception& e) {
            engine::LogError("EventDispatcher: a {} listener failed: {}", Name(eventID), e.what());
        } catch (...) {
            engine::LogError("EventDispatcher: a {} listener failed with an unknown error", Name(eventID));
        }
    }
    if (!sawDead) return;
    // Callbacks may have cleared the map or replaced the list meanwhile.
    auto again = listeners_.find(eventID);
    if (again == listeners_.end()) return;
    // The snapshot is still held at this point, so if the list was not replaced meanwhile,
    // Writable copies it before the sweep.
    std::erase_if(Writable(again->second), [](const Listener& l) { return l.owner.IsGone(); });
}

void EventDispatcher::ClearAllListener() {
    listeners_.clear();
}

std::size_t EventDispatcher::ListenerCount(EventID eventID) const {
    auto it = listeners_.find(eventID);
    if (it == listeners_.end()) return 0;
    return static_cast<std::size_t>(std::count_if(it->second->begin(), it->second->end(),
                                                  [](const Listener& l) { return !l.owner.IsGone(); }));
}

}  // namespace game
