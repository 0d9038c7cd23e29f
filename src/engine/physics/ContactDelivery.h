#pragma once
// The contacts that began in a step, recorded as the step finds them and delivered at its end
// (OnTriggerEnter / OnCollisionEnter), never from inside Box2D: the own pass's begins in its
// sweep order, then Box2D's as its step reported them.
//
// Engine-internal (Physics2D owns one; it is the Box2D world's contact listener). Recording
// (BeginContact during Box2D's step, Queue, QueueBox2D) runs no game code; Deliver does, once per
// step, after the poses are written back. A handler may free colliders while it runs: a collider's
// destructor tells the delivery (ColliderFreed), and events for it are dropped.

#include <box2d/b2_world_callbacks.h>

#include <vector>

namespace engine {

class Collider2D;
class GameObject;
template <typename T>
class Handle;

// Plain pointers: a collider freed while the events are delivered is listed as it goes, and its
// events are dropped.
struct ContactEvent {
    Collider2D *a, *b;
    bool trigger;
};

class ContactDelivery final : public b2ContactListener {
  public:
    // A contact of the own pass that began in this step.
    void Queue(Collider2D* a, Collider2D* b, bool trigger) { events_.push_back({a, b, trigger}); }
    // Box2D's begins of this step, after the own pass's.
    void QueueBox2D();
    // Calls the handlers of every event queued, both sides, and forgets them.
    void Deliver();
    // A collider is being freed: if this delivery is running, its events still to come are dropped.
    void ColliderFreed(const Collider2D* c);

    // b2ContactListener: runs inside b2World::Step; records only.
    void BeginContact(b2Contact* contact) override;

  private:
    static bool PairTouchingElsewhere(b2Contact* contact, const Collider2D* ca, const Collider2D* cb);
    bool FreedListed(const Collider2D* c);
    // Whether a handler freed `self` or `other` (a pointer may be nullptr).
    bool FreedEither(const Collider2D* self, const Collider2D* other) {
        return !freed_.empty() && ((self && FreedListed(self)) || FreedListed(other));
    }
    bool CallObject(GameObject& o, const Collider2D* self, const Handle<GameObject>* body, Collider2D* other,
                    bool trigger);
    void DeliverSide(Collider2D* self, Collider2D* other, bool trigger);

    std::vector<ContactEvent> events_;
    std::vector<ContactEvent> boxEvents_;  // Box2D's, recorded during its step, queued after ours
    std::vector<ContactEvent> delivering_;
    // Colliders freed while events are delivered; their events are dropped.
    std::vector<const Collider2D*> freed_;
    bool freedSorted_ = true;
    // Deliver is running: a collider's destructor tells its own physics' delivery.
    bool deliveringNow_ = false;
};

}  // namespace engine
