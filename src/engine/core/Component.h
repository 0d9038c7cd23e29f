#pragma once
// Behaviour attached to a GameObject. Lifecycle: Awake (once, when the object is
// first active), OnEnable / OnDisable (each activation change), Start (once,
// before the first Update), Update (every frame while active and enabled),
// OnDestroy. Contact and pointer calls come from the physics and input layers.
//
// Messages (engine/core/Message.h) reach the handlers a component registers
// with OnMessage. Named methods (DefineMethod) serve the timed calls Invoke /
// InvokeRepeating, which run in game time, go on while the object is inactive
// and end when the component is destroyed.

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Message.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class World;
class Collider2D;
struct PointerEventData;

// Stable hash of a method name.
constexpr uint32_t HashName(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    World& world() const;

    bool enabled() const { return enabled_; }
    // Enabling or disabling runs OnEnable / OnDisable when the object is active.
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // Every frame while active and enabled. A component that does not override it is left out of
    // the world's per-frame list after its first frame.
    virtual void Update() { wantsUpdate_ = false; }
    virtual void OnDestroy() {}
    // Contacts (see Collider2D). A component that does not override one is not called for it again.
    virtual void OnTriggerEnter(Collider2D& /*other*/) { handlesTrigger_ = false; }
    virtual void OnCollisionEnter(Collider2D& /*other*/) { handlesCollision_ = false; }
    // Whether the physics still calls this component for a contact of that kind.
    bool handlesContact(bool trigger) const { return trigger ? handlesTrigger_ : handlesCollision_; }
    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}

    // --- messages (GameObject::SendMessage) ---
    // Makes `handler`, a member function of this component's own class or of a base of it, the
    // handler of M on this component. It takes M::Arg by value or by const reference, or nothing
    // when M::Arg is void; any other handler does not compile. Registering M again replaces the
    // handler.
    template <Message M, typename C, MessageParam<M> P>
    requires std::derived_from<C, Component>
    void OnMessage(void (C::*handler)(P)) {
        SetHandler(KeyOf<M>(), [handler](Component& self, const void* arg) {
            (static_cast<C&>(self).*handler)(*static_cast<const typename M::Arg*>(arg));
        });
    }
    template <Message M, typename C>
    requires std::derived_from<C, Component> && std::is_void_v<typename M::Arg>
    void OnMessage(void (C::*handler)()) {
        SetHandler(KeyOf<M>(),
                   [handler](Component& self, const void*) { (static_cast<C&>(self).*handler)(); });
    }

    // --- named methods, for the timed calls ---
    // Defines the method `name`; defining it again replaces it.
    void DefineMethod(std::string_view name, std::function<void()> fn);
    // Runs the method of that name hash (HashName) if defined; returns whether it was.
    bool CallMethod(uint32_t hash);
    bool HasMethod(std::string_view name) const;

    // --- timed calls, in game time ---
    void Invoke(std::string_view method, float delaySeconds);
    // First call after `delaySeconds`, then every `rateSeconds`; missed calls catch up.
    void InvokeRepeating(std::string_view method, float delaySeconds, float rateSeconds);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // --- routines ---
    // Runs the routine at once up to its first wait. Refused (logged) while the object
    // is inactive, as a routine could never run there.
    RoutineId StartRoutine(Routine r);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRunning(RoutineId id) const;

  private:
    friend class GameObject;
    friend class World;
    struct Method {
        uint32_t hash;
        std::string name;
        std::function<void()> fn;
    };
    // Calls the handler with this component and the argument (an M::Arg, nullptr for none).
    using HandlerCall = std::function<void(Component&, const void*)>;
    struct Handler {
        MessageKey message;
        HandlerCall call;
    };

    void SetHandler(MessageKey message, HandlerCall call);
    // Runs this component's handler of `message`, if it has one; returns whether it had.
    bool HandleMessage(MessageKey message, const void* arg);

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    // Beside enabled_: delivering a contact reads the three together.
    bool handlesTrigger_ = true, handlesCollision_ = true;
    // The world's per-frame list: registration order, place in the list (kNoSlot: none), whether
    // it runs now, whether it waits to join the list.
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    uint64_t order_ = 0;
    size_t updateSlot_ = kNoSlot;
    bool listening_ = false;
    bool joinPending_ = false;
    size_t joinSlot_ = 0;  // its place among those waiting to join, while joinPending_
    bool wantsUpdate_ = true;
    std::vector<Method> methods_;
    std::vector<Handler> handlers_;
};

}  // namespace engine
