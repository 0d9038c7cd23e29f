#pragma once
// The world's one instance of a game class (the game manager, the session, the
// director, ...): one per world, kept as a world service, so two games in one
// process share nothing.
//
//   void GamePlay::Awake() { SetInstanceIn(world(), this); }
//   void GamePlay::OnDestroy() { ClearInstanceIn(world(), this); }
//   if (GamePlay* gp = InstanceIn<GamePlay>(world())) ...
//
// A component is held by a handle, so a destroyed one reads as none at once.

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

namespace detail {

template <typename T>
struct InstanceSlot {
    static constexpr bool kHandled = std::is_base_of_v<engine::Object, T>;
    std::conditional_t<kHandled, engine::Handle<T>, T*> held{};

    T* get() const {
        if constexpr (kHandled)
            return held.get();
        else
            return held;
    }
};

}  // namespace detail

template <typename T>
T* InstanceIn(const engine::World& w) {
    const auto* slot = w.GetService<detail::InstanceSlot<T>>();
    return slot ? slot->get() : nullptr;
}

template <typename T>
void SetInstanceIn(engine::World& w, T* instance) {
    auto* slot = w.GetService<detail::InstanceSlot<T>>();
    if (!slot) {
        auto made = std::make_shared<detail::InstanceSlot<T>>();
        slot = made.get();
        w.SetService(std::move(made));
    }
    slot->held = instance;
}

// Forgets `instance` if it is the world's one (a later copy may have taken its place).
template <typename T>
void ClearInstanceIn(engine::World& w, const T* instance) {
    auto* slot = w.GetService<detail::InstanceSlot<T>>();
    if (slot && slot->get() == instance) slot->held = nullptr;
}

// Per-world state made on first use: a plain struct with a default constructor.
template <typename T>
T& StateOf(engine::World& w) {
    if (T* s = w.GetService<T>()) return *s;
    auto made = std::make_shared<T>();
    T& ref = *made;
    w.SetService(std::move(made));
    return ref;
}

// The world's state, or a default one when the world has none yet.
template <typename T>
const T& ReadStateOf(const engine::World& w) {
    static const T kNone{};
    const T* s = w.GetService<T>();
    return s ? *s : kNone;
}

}  // namespace game
