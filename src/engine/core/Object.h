#pragma once
// Base of everything the engine hands out handles to, and the weak handle
// that reports "gone" instead of dangling.

#include <memory>

namespace engine {

// Shared liveness flag: set to false when its object is destroyed.
struct Life {
    bool alive = true;
};

class Object {
  public:
    Object() : life_(std::make_shared<Life>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Life>& life() const { return life_; }
    // True once Destroy has run for this object (it may still be in memory until the frame ends).
    bool IsDestroyed() const { return !life_->alive; }

  protected:
    void MarkDead() { life_->alive = false; }

  private:
    std::shared_ptr<Life> life_;
};

// A weak reference to an Object (a GameObject or a Component). Reports nullptr
// once the object has been destroyed.
template <typename T>
class Handle {
  public:
    Handle() = default;
    Handle(T* p) : ptr_(p), life_(p ? p->life() : nullptr) {}  // NOLINT: implicit by design

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when the handle once pointed at an object that is now destroyed.
    bool IsGone() const { return life_ && !life_->alive; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<Life> life_;
};

}  // namespace engine
