#include "engine/physics/ContactDelivery.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
}  // namespace

void ContactDelivery::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb) return;
    // A collider made of several pieces begins a contact once, with its first piece.
    if ((ca->fixtures_.size() > 1 || cb->fixtures_.size() > 1) && PairTouchingElsewhere(contact, ca, cb))
        return;
    boxEvents_.push_back({ca, cb, ca->isTrigger_ || cb->isTrigger_});
}

bool ContactDelivery::PairTouchingElsewhere(b2Contact* contact, const Collider2D* ca, const Collider2D* cb) {
    for (b2ContactEdge* e = contact->GetFixtureA()->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* k = e->contact;
        if (k == contact || !k->IsTouching()) continue;
        const Collider2D* x = ColliderOf(k->GetFixtureA());
        const Collider2D* y = ColliderOf(k->GetFixtureB());
        if ((x == ca && y == cb) || (x == cb && y == ca)) return true;
    }
    return false;
}

void ContactDelivery::QueueBox2D() {
    events_.insert(events_.end(), boxEvents_.begin(), boxEvents_.end());
    boxEvents_.clear();
}

void ContactDelivery::ColliderFreed(const Collider2D* c) {
    // Events are recorded and delivered within one step; only the delivery runs game code.
    if (deliveringNow_) {
        freed_.push_back(c);
        freedSorted_ = false;
    }
}

bool ContactDelivery::FreedListed(const Collider2D* c) {
    if (!freedSorted_) {
        std::sort(freed_.begin(), freed_.end());
        freedSorted_ = true;
    }
    return std::binary_search(freed_.begin(), freed_.end(), c);
}

// Calls the contact handlers of an active object's enabled components while it stays active and
// self (when given) and other are not freed; `body` is the object holding self's body, when it is
// not self's own. False once either collider or the body's object is gone.
bool ContactDelivery::CallObject(GameObject& o, const Collider2D* self, const Handle<GameObject>* body,
                                 Collider2D* other, bool trigger) {
    for (size_t i = 0; i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        if (!c->enabled() || !c->handlesContact(trigger)) continue;
        if (trigger)
            c->OnTriggerEnter(*other);
        else
            c->OnCollisionEnter(*other);
        // Only a handler can free or deactivate anything.
        if (FreedEither(self, other) || (body && !*body)) return false;
        if (!o.activeInHierarchy()) return true;
    }
    return true;
}

// Neither collider is freed.
void ContactDelivery::DeliverSide(Collider2D* self, Collider2D* other, bool trigger) {
    if (!self->isActiveAndEnabled()) return;
    GameObject& own = self->gameObject();
    Rigidbody2D* rb = self->attachedRigidbody();
    if (!rb || &rb->gameObject() == &own) {
        CallObject(own, self, nullptr, other, trigger);
        return;
    }
    // The body's object is an ancestor; a handler might free it apart from self.
    const Handle<GameObject> bodyObject(&rb->gameObject());
    if (!CallObject(own, self, nullptr, other, trigger) && FreedEither(nullptr, other)) return;
    if (GameObject* bo = bodyObject.get(); bo && bo->activeInHierarchy())
        CallObject(*bo, nullptr, &bodyObject, other, trigger);
}

void ContactDelivery::Deliver() {
    if (events_.empty()) return;
    delivering_.swap(events_);
    deliveringNow_ = true;
    const size_t n = delivering_.size();
    for (size_t k = 0; k < n; ++k) {
        const ContactEvent& e = delivering_[k];
        if (FreedEither(e.a, e.b)) continue;
        DeliverSide(e.a, e.b, e.trigger);
        if (FreedEither(e.a, e.b)) continue;
        DeliverSide(e.b, e.a, e.trigger);
    }
    deliveringNow_ = false;
    delivering_.clear();
    freed_.clear();
}

}  // namespace engine
