/*
 * Registering and rebuilding only change lists and drop old shapes; Flush later makes the new ones
 * through CreateBody and Place. Detach followed by Queue is how Rebuild and CreateBody have a
 * collider re-made: the first strips it of its fixtures, static body or slot, the second puts it
 * in line. A collider is thus attached to a body, on a static body of its own, in a slot without a
 * body, or waiting with no shapes. Relist has to follow each change between these, because the
 * Box2D and body-less lists are derived from them.
 */
#include "engine/physics/PhysicsBodies.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/physics/OwnShapes.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

PhysicsBodies::PhysicsBodies(Physics2D& owner, b2World& world, OwnSlots& own)
    : owner_(owner), world_(world), own_(own) {}

// --- the lists ---

// The registered lists: each entry keeps its index there, so it leaves in constant time.
template <typename T>
void PhysicsBodies::Add(std::vector<T*>& list, T* x) {
    x->regIndex_ = list.size();
    list.push_back(x);
}

template <typename T>
void PhysicsBodies::Remove(std::vector<T*>& list, T* x) {
    // The last entry fills the gap, so the list stays dense but loses its order. With five entries
    // and `x` at 1, entry 4 moves to 1 and takes regIndex_ 1. If `x` is itself the last, it is
    // assigned to itself and popped.
    const size_t i = x->regIndex_;
    list[i] = list.back();
    list[i]->regIndex_ = i;
    list.pop_back();
    // Only colliders have their index copied elsewhere. The bound check skips the case where `x`
    // was last and nothing moved.
    if constexpr (std::is_same_v<T, Collider2D>)
        if (i < list.size()) Renumbered(list[i]);
}

// A collider's place among the registered ones changed: the lists that keep that order follow.
void PhysicsBodies::Renumbered(Collider2D* c) {
    // The slot holds a copy of the index, which would go on naming the old place.
    if (c->own_ >= 0) own_.Of(c).reg = static_cast<uint32_t>(c->regIndex_);
    // Loose() sorts by regIndex_, so a new index can break the order; the sorting itself waits
    // until the list is next asked for.
    if (c->looseIndex_ != Collider2D::kNotListed) looseSorted_ = false;
}

// The pending lists: waiting for their Box2D parts, each entry once.
template <typename T>
void PhysicsBodies::Enqueue(std::vector<T*>& pending, T* x) {
    // The flag stands for being in the list, which spares a search for duplicates.
    if (x->pending_) return;
    x->pending_ = true;
    pending.push_back(x);
}

template <typename T>
void PhysicsBodies::Dequeue(std::vector<T*>& pending, T* x) {
    if (!x->pending_) return;
    std::erase(pending, x);
    x->pending_ = false;
}

// Keeps `c` in `list` (its place in `index`) exactly while `in`.
void PhysicsBodies::List(std::vector<Collider2D*>& list, Collider2D* c, size_t Collider2D::*index, bool in) {
    size_t& i = c->*index;
    // Nothing to do when the collider is already in the wanted state, so Relist may be called
    // after any change, needed or not.
    if (in == (i != Collider2D::kNotListed)) return;
    if (in) {
        i = list.size();
        list.push_back(c);
        return;
    }
    // `i` refers to the field of `c` itself, so it is cleared last: when `c` is the final entry,
    // the line that renumbers the moved entry writes that same field, and the other order would
    // leave a removed collider marked as listed.
    list[i] = list.back();
    list[i]->*index = i;
    list.pop_back();
    i = Collider2D::kNotListed;
}

// After a collider's fixtures, body or slot changed.
void PhysicsBodies::Relist(Collider2D* c) {
    List(boxColliders_, c, &Collider2D::boxIndex_, !c->fixtures_.empty());
    const bool wasLoose = c->looseIndex_ != Collider2D::kNotListed;
    // A collider waiting for Flush has neither a static body nor a slot, so it stays out until it
    // is placed.
    List(loose_, c, &Collider2D::looseIndex_,
         c->registered_ && !c->attached_ && (c->ownBody_ || c->own_ >= 0));
    // Both joining (at the end) and leaving (the last entry fills the gap) can upset the order. A
    // move from static body to slot changes neither membership nor order.
    if (wasLoose != (c->looseIndex_ != Collider2D::kNotListed)) looseSorted_ = false;
}

// The colliders without a body in the order they were registered, as the step visits them.
const std::vector<Collider2D*>& PhysicsBodies::Loose() {
    if (!looseSorted_) {
        looseSorted_ = true;
        std::sort(loose_.begin(), loose_.end(),
                  [](const Collider2D* a, const Collider2D* b) { return a->regIndex_ < b->regIndex_; });
        // Sorting moved the entries, and List removes by this index: a stale one would take out
        // another collider.
        for (size_t i = 0; i < loose_.size(); ++i) loose_[i]->looseIndex_ = i;
    }
    return loose_;
}

// --- from the components ---

void PhysicsBodies::Register(Rigidbody2D* rb) {
    rb->physics_ = &owner_;
    if (rb->registered_) return;
    rb->registered_ = true;
    Add(bodies_, rb);
    Enqueue(pendingBodies_, rb);
}

void PhysicsBodies::Unregister(Rigidbody2D* rb) {
    if (!rb->registered_) return;
    rb->registered_ = false;
    Dequeue(pendingBodies_, rb);
    // Null for a kinematic body, and for one unregistered before Flush made it.
    if (rb->body_) {
        world_.DestroyBody(rb->body_);  // its fixtures and contacts go with it
        rb->body_ = nullptr;
    }
    rb->live_ = false;
    // The fixtures were freed with the body, so their pointers are only dropped here, not
    // destroyed one by one. attached_ is cleared before Relist, which reads it.
    for (Collider2D* c : rb->colliders_) {
        c->fixtures_.clear();
        own_.Release(c);
        c->attached_ = nullptr;
        Relist(c);
        if (c->registered_) Queue(c);  // to the next body up, or one of its own
    }
    rb->colliders_.clear();
    rb->soleSlot_ = -1;
    if (rb->type_ == RigidbodyType2D::Dynamic) {
        rb->velocity_ = {};
        rb->angularVelocity_ = 0;
    }
    rb->pendingForce_ = {};
    rb->pendingTorque_ = rb->pendingAngularImpulse_ = 0;
    Remove(bodies_, rb);
}

void PhysicsBodies::Register(Collider2D* c) {
    c->physics_ = &owner_;
    if (c->registered_) return;
    c->registered_ = true;
    // Drawn once per enabling; Rebuild leaves it alone, so a reshaped collider keeps its serial.
    c->enableSerial_ = ++enableSerial_;
    Add(colliders_, c);
    Queue(c);
}

void PhysicsBodies::Unregister(Collider2D* c) {
    // Detach runs with registered_ already false, so its Relist takes the collider out of the
    // body-less list before Remove gives up its index.
    if (!c->registered_) return;
    c->registered_ = false;
    Detach(c);
    Dequeue(pendingColliders_, c);
    Remove(colliders_, c);
}

void PhysicsBodies::Rebuild(Collider2D* c) {
    if (!c->registered_) return;
    Detach(c);
    Queue(c);
}

void PhysicsBodies::SimulatedChanged(Rigidbody2D* rb) {
    // Colliders in slots carry their own copy of the flag, as no Box2D body stands behind them to
    // hold it.
    for (Collider2D* c : rb->colliders_)
        if (c->own_ >= 0) own_.Of(c).simulated = rb->simulated_;
}

void PhysicsBodies::ForgetAll() {
    for (Rigidbody2D* rb : bodies_) {
        rb->body_ = nullptr;
        rb->live_ = false;
        rb->colliders_.clear();
        rb->soleSlot_ = -1;
        rb->registered_ = rb->pending_ = false;
        rb->physics_ = nullptr;
    }
    for (Collider2D* c : colliders_) {
        c->fixtures_.clear();
        c->boxIndex_ = c->looseIndex_ = Collider2D::kNotListed;
        c->ownBody_ = nullptr;
        c->own_ = -1;
        c->ownShapes_ = 0;
        c->attached_ = nullptr;
        c->registered_ = c->pending_ = false;
        c->physics_ = nullptr;
    }
}

// --- shapes and bodies ---

Rigidbody2D* PhysicsBodies::NearestBody(const Collider2D* c) const {
    // The search starts at the collider's own object, so a body there wins over one on a parent.
    // The body found may not be live yet.
    for (const GameObject* o = &c->gameObject(); o; o = o->parent()) {
        for (auto& comp : o->components()) {
            auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
            if (rb && rb->registered_ && rb->physics_ == &owner_) return rb;
        }
    }
    return nullptr;
}

Collider2D::Placement PhysicsBodies::PlacementOf(const Collider2D* c, const GameObject& bodyObject,
                                                 const Pose& bp) {
    if (&c->gameObject() == &bodyObject) return {0, 0, 0, bp.sx, bp.sy};
    const Pose cp = WorldPose(c->gameObject());
    // Turns the world offset back by the body's angle. For a body at (1, 1) turned 90 degrees and
    // a collider at (1, 3), the offset (0, 2) becomes (2, 0) in the body's frame. The offset is
    // not divided by the body's scale; the collider's world scale goes along separately.
    const float dx = cp.x - bp.x, dy = cp.y - bp.y;
    const float r = bp.deg * kDegToRad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {dx * cs + dy * sn, -dx * sn + dy * cs, cp.deg - bp.deg, cp.sx, cp.sy};
}

bool PhysicsBodies::SamePlacement(const Collider2D::Placement& a, const Collider2D::Placement& b) {
    return Near(a.x, b.x, 1e-5f) && Near(a.y, b.y, 1e-5f) && Near(a.deg, b.deg, 1e-4f) &&
           Near(a.sx, b.sx, 1e-5f) && Near(a.sy, b.sy, 1e-5f);
}

void PhysicsBodies::CreateFixtures(Collider2D* c, b2Body* body, const Collider2D::Placement& pl) {
    // Fills the shared polys_ or circle_ and returns the number of pieces. Box2D clones a shape
    // when it makes a fixture, so these buffers can be reused for the next collider.
    const int n = c->BuildShapes(pl, polys_, circle_);
    b2FixtureDef fd;
    fd.friction = c->friction_;
    fd.restitution = c->bounciness_;
    fd.density = c->density_;
    fd.isSensor = c->isTrigger_;
    // One bit per layer: layer 3 gives 8.
    fd.filter.categoryBits = static_cast<uint16_t>(1u << c->layer_);
    fd.filter.maskBits = c->collisionMask_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    for (int i = 0; i < n; ++i) {
        fd.shape = c->shape_ == ColliderShape::Circle
                       ? static_cast<const b2Shape*>(&circle_)
                       : static_cast<const b2Shape*>(&polys_[static_cast<size_t>(i)]);
        c->fixtures_.push_back(body->CreateFixture(&fd));
    }
    c->placed_ = pl;
    // A sleeping body would not see what its new shape already overlaps.
    if (body->GetType() == b2_dynamicBody)
        body->SetAwake(true);
    else
        WakeAround(c);
}

void PhysicsBodies::WakeTouching(b2Body* b) {
    // Reads the body's contact list, so it has to run before the body or its fixtures are
    // destroyed, which takes the contacts away.
    for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

// Wakes the dynamic bodies whose boxes touch a static collider's shapes.
void PhysicsBodies::WakeAround(const Collider2D* c) {
    // New fixtures have no contacts before the next step, so the neighbours are found by a box
    // query instead. Returning true keeps the query going past the first hit.
    struct Waker final : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    for (b2Fixture* f : c->fixtures_) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
        world_.QueryAABB(&waker, box);
    }
}

void PhysicsBodies::Reshape(Collider2D* c, b2Body* body, const Collider2D::Placement& pl) {
    const int n = c->BuildShapes(pl, polys_, circle_);
    // Pieces can't be matched one to one when their number differs, so the fixtures are made anew
    // and their Box2D contacts start over.
    if (static_cast<size_t>(n) != c->fixtures_.size()) {
        for (b2Fixture* f : c->fixtures_) body->DestroyFixture(f);
        c->fixtures_.clear();
        CreateFixtures(c, body, pl);
        Relist(c);
        return;
    }
    for (int i = 0; i < n; ++i) {
        b2Shape* s = c->fixtures_[static_cast<size_t>(i)]->GetShape();
        // The casts rely on the fixtures having been made for the present shape_; a change of kind
        // has to go through Rebuild.
        if (c->shape_ == ColliderShape::Circle)
            *static_cast<b2CircleShape*>(s) = circle_;
        else
            *static_cast<b2PolygonShape*>(s) = polys_[static_cast<size_t>(i)];
    }
    c->placed_ = pl;
    body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes the broad-phase boxes
}

void PhysicsBodies::JoinOwnPass(Collider2D* c, const Collider2D::Placement& pl, const Pose& p) {
    // Wakes first, while the static body still has its contacts. Afterwards the collider leaves
    // the Box2D list but stays in the body-less one, now by its slot.
    WakeTouching(c->ownBody_);
    world_.DestroyBody(c->ownBody_);
    c->ownBody_ = nullptr;
    c->fixtures_.clear();
    c->contactId_ = ++nextContactId_;
    own_.Take(c);
    own_.Build(c, pl, p.x, p.y, p.deg * kDegToRad);
    Relist(c);
}

void PhysicsBodies::Detach(Collider2D* c) {
    if (Rigidbody2D* rb = c->attached_) {
        if (rb->body_) {
            // What rested on a static shape falls again.
            if (rb->type_ == RigidbodyType2D::Static) WakeTouching(rb->body_);
            for (b2Fixture* f : c->fixtures_) rb->body_->DestroyFixture(f);
        }
        std::erase(rb->colliders_, c);
        // Reset wherever the body's set of colliders changes.
        rb->soleSlot_ = -1;
        c->attached_ = nullptr;
        rb->ApplyMass();
    } else if (c->ownBody_) {
        WakeTouching(c->ownBody_);
        world_.DestroyBody(c->ownBody_);
        c->ownBody_ = nullptr;
    }
    own_.Release(c);
    c->fixtures_.clear();
    Relist(c);
}

// Gives a collider its shapes: on its body, in the own pass, or on a static body of its own.
void PhysicsBodies::Place(Collider2D* c) {
    c->contactId_ = ++nextContactId_;
    // Flush makes bodies before it places colliders, so a registered body is normally live by now;
    // one that isn't counts as none.
    if (Rigidbody2D* rb = NearestBody(c); rb && rb->live_) {
        c->attached_ = rb;
        rb->colliders_.push_back(c);
        rb->soleSlot_ = -1;
        const Collider2D::Placement pl = PlacementOf(c, rb->gameObject(), WorldPose(rb->gameObject()));
        if (rb->body_) {
            CreateFixtures(c, rb->body_, pl);
            rb->ApplyMass();
        } else {
            // A live body without a Box2D one is kinematic: the shapes go to a slot, at the pose
            // kept in the body itself.
            own_.Take(c);
            own_.Build(c, pl, rb->bodyX_, rb->bodyY_, rb->bodyAngle_);
        }
        return;
    }
    const Pose p = WorldPose(c->gameObject());
    c->lastX_ = p.x;
    c->lastY_ = p.y;
    c->lastDeg_ = p.deg;
    // Body-less colliders: a trigger joins the own pass at once; a solid one is a static body
    // (something dynamic bodies can rest on) until its object first moves.
    if (c->isTrigger_) {
        own_.Take(c);
        own_.Build(c, {0, 0, 0, p.sx, p.sy}, p.x, p.y, p.deg * kDegToRad);
        return;
    }
    b2BodyDef bd;
    bd.type = b2_staticBody;
    bd.position.Set(p.x, p.y);
    bd.angle = p.deg * kDegToRad;
    c->ownBody_ = world_.CreateBody(&bd);
    CreateFixtures(c, c->ownBody_, {0, 0, 0, p.sx, p.sy});
}

void PhysicsBodies::CreateBody(Rigidbody2D* rb) {
    GameObject& o = rb->gameObject();
    const Pose p = WorldPose(o);
    // Marks the body as made even when it is kinematic and body_ stays null, so live_, not body_,
    // tells whether it still has to be created.
    rb->live_ = true;
    rb->object_ = &o;
    rb->lastX_ = p.x;
    rb->lastY_ = p.y;
    rb->lastDeg_ = p.deg;
    rb->bodyX_ = p.x;
    rb->bodyY_ = p.y;
    rb->bodyAngle_ = p.deg * kDegToRad;
    if (rb->type_ != RigidbodyType2D::Kinematic) {
        b2BodyDef bd;
        bd.position.Set(p.x, p.y);
        bd.angle = p.deg * kDegToRad;
        bd.fixedRotation = rb->freezeRotation_;
        bd.enabled = rb->simulated_;
        if (rb->type_ == RigidbodyType2D::Static) {
            bd.type = b2_staticBody;
        } else {
            bd.type = b2_dynamicBody;
            bd.gravityScale = rb->gravityScale_;
            bd.linearDamping = rb->drag_;
            bd.angularDamping = rb->angularDrag_;
            bd.linearVelocity.Set(rb->velocity_.x, rb->velocity_.y);
            bd.angularVelocity = rb->freezeRotation_ ? 0 : rb->angularVelocity_ * kDegToRad;
        }
        rb->body_ = world_.CreateBody(&bd);
        rb->bodyAngle_ = bd.angle;
    }

    // Colliders below it that belonged to an ancestor's body or to none now move here.
    scratch_.clear();
    o.GetComponentsInChildren<Collider2D>(scratch_);
    for (Collider2D* c : scratch_) {
        // Skips colliders that are disabled, belong to another physics, are already here, or have
        // a nearer body of their own further down.
        if (!c->registered_ || c->physics_ != &owner_ || c->attached_ == rb || NearestBody(c) != rb) continue;
        Detach(c);
        Queue(c);
    }
    // Comes before the impulse below, which Box2D turns into angular velocity at once through the
    // body's inertia.
    rb->ApplyMass();
    if (rb->body_ && rb->type_ == RigidbodyType2D::Dynamic) {
        if (rb->pendingForce_.x != 0 || rb->pendingForce_.y != 0)
            rb->body_->ApplyForceToCenter(b2Vec2(rb->pendingForce_.x, rb->pendingForce_.y), true);
        if (rb->pendingTorque_ != 0) rb->body_->ApplyTorque(rb->pendingTorque_, true);
        if (rb->pendingAngularImpulse_ != 0) rb->body_->ApplyAngularImpulse(rb->pendingAngularImpulse_, true);
    }
    rb->pendingForce_ = {};
    rb->pendingTorque_ = rb->pendingAngularImpulse_ = 0;
}

void PhysicsBodies::Flush() {
    // Colliders queued by CreateBody are placed in the same round. Going by index lets a list grow
    // while it is walked, and the outer loop repeats if anything is left waiting.
    while (!pendingBodies_.empty() || !pendingColliders_.empty()) {
        for (size_t i = 0; i < pendingBodies_.size(); ++i) {
            Rigidbody2D* rb = pendingBodies_[i];
            rb->pending_ = false;
            if (rb->registered_ && !rb->live_) CreateBody(rb);
        }
        pendingBodies_.clear();
        for (size_t i = 0; i < pendingColliders_.size(); ++i) {
            Collider2D* c = pendingColliders_[i];
            c->pending_ = false;
            // An entry may have been placed or disabled since it was queued; placing it twice
            // would give it a second set of shapes.
            if (c->registered_ && !c->attached_ && !c->ownBody_ && c->own_ < 0) {
                Place(c);
                Relist(c);
            }
        }
        pendingColliders_.clear();
    }
}

}  // namespace engine
