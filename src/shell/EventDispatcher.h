#pragma once
// The game's publish/subscribe hub. Any object registers a callback for an
// EventID; a post calls every callback of that identifier at once, in the
// order of registration, with the post's payload. The dispatcher lives on its
// own scene object that it creates on first use and that survives scene loads.
//
// Every callback is tied to an owner (a GameObject or a Component): once the
// owner is destroyed its callbacks are never called again and are dropped. A
// callback that throws is logged and the post goes on with the next one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"
#include "shell/GameTypes.h"

namespace engine {
class World;
}

namespace game {

// The payload is none, an int (0 from the screens) or a TypeBullet.
using EventCallback = std::function<void(const engine::Value&)>;

// One registration, for RemoveListener; 0 = none.
struct ListenerId {
    uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const ListenerId&) const = default;
};

class EventDispatcher final : public engine::Component {
  public:
    static constexpr const char* kObjectName = "Singleton - EventDispatcher";

    // The dispatcher of world `w`; creates its object when there is none.
    static EventDispatcher& Instance(engine::World& w);
    // The instance if one exists, without creating it.
    static EventDispatcher* Existing(const engine::World& w);

    void Awake() override;
    void OnDestroy() override;

    // Appends `callback` to the list of `eventID`. `owner` (may be null: never expires) ties
    // the callback's life to a scene object or component. Registering twice runs it twice.
    // Entries of owners that are gone are dropped by a post, and by a registration that finds
    // the list full, so the list stays as long as its live callbacks however seldom it is posted.
    ListenerId RegisterListener(EventID eventID, engine::Object* owner, EventCallback callback);
    // Removes that registration; unknown ids do nothing. The entry stays, possibly empty.
    void RemoveListener(EventID eventID, ListenerId id);
    // Calls the callbacks registered for `eventID` when the post starts; registrations and
    // removals made meanwhile count from the next post. An empty entry is removed.
    void PostEvent(EventID eventID, const engine::Value& param = {});
    void ClearAllListener();

    // For tests and diagnostics: whether the map holds an entry, and its callbacks whose owner lives.
    bool HasEntry(EventID eventID) const { return listeners_.contains(eventID); }
    std::size_t ListenerCount(EventID eventID) const;
    // The entries held for `eventID`, those of owners that are gone included.
    std::size_t EntryCount(EventID eventID) const {
        const auto it = listeners_.find(eventID);
        return it == listeners_.end() ? 0 : it->second->size();
    }

  private:
    struct Listener {
        ListenerId id;
        engine::Handle<engine::Object> owner;
        EventCallback callback;
    };
    using List = std::vector<Listener>;

    // The list of `eventID` ready to be changed: copied first while a post walks it.
    List& Writable(std::shared_ptr<List>& list);

    std::map<EventID, std::shared_ptr<List>> listeners_;
    uint32_t lastId_ = 0;
    bool isInstance_ = false;
};

}  // namespace game
