#pragma once
// Scene objects: a name, a tag, an active flag, a parent with ordered children,
// a 2D transform and components. Created through World (CreateObject,
// Instantiate); destroyed with World::Destroy at the end of the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Message.h"
#include "engine/core/Object.h"
#include "engine/core/Vec3.h"

namespace engine {

class Component;
class ObjectPool;
class World;

class GameObject final : public Object {
  public:
    ~GameObject() override;

    World& world() const { return *world_; }

    const std::string& name() const { return name_; }
    void SetName(std::string_view n) { name_.assign(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view t) { tag_.assign(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    // Free integer for systems (sorting layer of sprites, physics layer...).
    int32_t layer = 0;

    // --- activation ---
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activates or deactivates; OnEnable / OnDisable run at once for every component
    // whose state changes. Deactivating stops the routines of the subtree.
    void SetActive(bool active);

    // --- hierarchy ---
    // Scene roots report no parent (the world root is hidden).
    GameObject* parent() const { return (parent_ && parent_->parent_) ? parent_ : nullptr; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t i) const { return children_[i].get(); }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // First direct child with that name, or nullptr.
    GameObject* FindChild(std::string_view name) const;
    // First object of that name in the subtree (depth first, self excluded), or nullptr.
    GameObject* FindDeep(std::string_view name) const;
    // Reparents; nullptr makes it a scene root. `worldPositionStays` keeps the world pose.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const GameObject* ancestor) const;

    // --- transform (rotation in degrees about z, counter-clockwise) ---
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) { localScale_ = s; }
    void SetLocalScale(float s) { localScale_ = {s, s, s}; }

    Vec3 position() const;
    void SetPosition(const Vec3& world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    // World scale as the product of local scales (no shear).
    Vec3 lossyScale() const;
    // Local point -> world point and back.
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    // Unit vector of the local y axis in world space ("up" of the object).
    Vec3 up() const;
    Vec3 right() const;
    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }

    // --- components ---
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get())) out.push_back(t);
    }
    // Self first, then the subtree depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents<T>(out);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent())
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // --- messages (engine/core/Message.h) ---
    // Calls the handler of M (Component::OnMessage) of every component of this object that has
    // one, in the order the components were added, enabled or not. `arg` is exactly an M::Arg
    // (no conversion); for the call only. Returns whether any handled it; an object without a
    // handler ignores the message.
    template <Message M, MessageArg<M> A>
    bool SendMessage(const A& arg) {
        return Deliver(KeyOf<M>(), &arg);
    }
    template <Message M>
    requires std::is_void_v<typename M::Arg>
    bool SendMessage() { return Deliver(KeyOf<M>(), nullptr); }
    // The same, on this object and then on every descendant, depth first.
    template <Message M, MessageArg<M> A>
    void BroadcastMessage(const A& arg) {
        Broadcast(KeyOf<M>(), &arg);
    }
    template <Message M>
    requires std::is_void_v<typename M::Arg>
    void BroadcastMessage() { Broadcast(KeyOf<M>(), nullptr); }

  private:
    friend class World;
    friend class ObjectPool;
    // `c` as a T, or nullptr. A final type is only ever itself: one type check in place of a walk
    // of the class tree.
    template <typename T, typename C>
    static T* As(C* c) {
        if constexpr (std::is_final_v<T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    GameObject(World& w, std::string_view name);
    void Attach(std::unique_ptr<Component> c);
    bool Deliver(MessageKey message, const void* arg);
    void Broadcast(MessageKey message, const void* arg);
    void UpdateActiveInHierarchy(bool parentActive);
    void AddChildAt(std::unique_ptr<GameObject> child, size_t index);
    std::unique_ptr<GameObject> DetachFromParent();

    // What every physics step and contact reads comes first, beside the object's header.
    GameObject* parent_ = nullptr;  // the world root for scene roots
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    World* world_;
    std::string name_;
    std::string tag_;
    // Pools of templates under this object; declared before the children, which go first.
    std::vector<std::unique_ptr<ObjectPool>> pools_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // The pool this object belongs to, and its links in the pool's idle list.
    ObjectPool* pool_ = nullptr;
    GameObject* poolPrev_ = nullptr;
    GameObject* poolNext_ = nullptr;
    bool poolIdle_ = false;
};

}  // namespace engine
