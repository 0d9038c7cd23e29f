#pragma once
// Idle objects of one template under one parent, for reuse: a free list,
// most recently idle first, so that taking one and giving one back cost the
// same however many the pool holds, and no child is ever moved.
//
// An object belongs to the pool that made it (or that found it idle under its
// parent when the pool was first asked for). It is idle from the moment its
// own active flag goes off, whatever turns it off (a hide, a clean-up, a
// pool clear), until something turns it on again; a destroyed object, or one
// moved under another parent, leaves the pool.

#include <cstddef>

#include "engine/core/Prefab.h"

namespace engine {

class GameObject;

class ObjectPool final {
  public:
    // The pool of `tmpl` under `parent`, made on first use (it then takes in the parent's inactive
    // children named like the template, first child first). Lives as long as the parent.
    static ObjectPool& For(GameObject& parent, const Prefab& tmpl);

    ObjectPool(GameObject& parent, const Prefab& tmpl);
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // The most recently idle object taken off the list, still inactive (the caller activates it
    // or gives it back), or nullptr when none is idle.
    GameObject* PopIdle();
    // PopIdle activated, else a new object built from the template as the parent's last child
    // (named like the template). nullptr only when the template cannot be built.
    GameObject* Take();
    // Makes `o` (a child of the parent) a member; listed as idle at once when inactive, unless
    // `listIdle` is false (the caller holds it, as if popped).
    void Adopt(GameObject& o, bool listIdle = true);
    // Lists a popped object that stayed inactive as idle again, first.
    void GiveBack(GameObject& o);
    size_t idleCount() const { return idle_; }
    // The object PopIdle would hand out next, or nullptr.
    GameObject* nextIdle() const { return head_; }
    // Whether `o` waits in this pool's list.
    bool IsIdle(const GameObject& o) const;

  private:
    friend class GameObject;
    // Called by the object when its own active flag changed, was destroyed or reparented.
    void ActiveChanged(GameObject& o);
    void Leave(GameObject& o);
    void PushIdle(GameObject& o);
    void Unlink(GameObject& o);

    GameObject* parent_;
    Prefab tmpl_;
    GameObject* head_ = nullptr;  // most recently idle
    size_t idle_ = 0;
};

}  // namespace engine
