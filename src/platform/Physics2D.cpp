/*
 * Drives a Box2D world from game objects in fixed steps. Registering a component only queues it;
 * Flush later creates bodies and then fixtures. A step flushes, copies changed object poses into
 * bodies, steps Box2D, writes moved bodies back to their objects and last delivers the contacts
 * recorded on the way. Overlap queries also flush and copy poses first, so they see objects where
 * code has just put them. The last exchanged poses, kept on the components, tell which side has
 * moved since.
 */
#include "platform/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Collider2D.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Rigidbody2D.h"
#include "platform/World.h"

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float kRadToDeg = 180.f / std::numbers::pi_v<float>;

// World pose of an object, computed as GameObject::position() / rotation() / lossyScale() do,
// in one walk up the tree.
struct Pose {
    // Rotation is in degrees. The scale is the plain product of the scales up the tree, so a skew
    // from a rotated child under an uneven scale is not represented.
    float x, y, z, deg, sx, sy;
};

// Each ancestor applies its scale, then its rotation, then its position. A local (1, 0) under a
// parent of scale 2, turned 90 degrees and placed at (5, 0), becomes (2, 0), then (0, 2), then (5,
// 2).
Pose WorldPose(const GameObject& o) {
    Vec3 p = o.localPosition();
    float deg = o.localRotation();
    const Vec3 s = o.localScale();
    float sx = s.x, sy = s.y;
    for (const GameObject* a = o.parent(); a; a = a->parent()) {
        const Vec3 as = a->localScale();
        p = {p.x * as.x, p.y * as.y, p.z * as.z};
        if (const float r = a->localRotation(); r != 0) {
            const float rad = r * kDegToRad;
            const float c = std::cos(rad), sn = std::sin(rad);
            p = {p.x * c - p.y * sn, p.x * sn + p.y * c, p.z};
            deg += r;
        }
        p += a->localPosition();
        sx *= as.x;
        sy *= as.y;
    }
    return {p.x, p.y, p.z, deg, sx, sy};
}

// Reads back the pointer that CreateFixtures stored in the fixture's user data.
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

bool Near(float a, float b, float eps) {
    return std::fabs(a - b) <= eps;
}

// Holds handles rather than pointers, because a handler for an earlier event may destroy a
// collider before this event is delivered.
struct ContactEvent {
    Handle<Collider2D> a, b;
    bool trigger;
};

}  // namespace

// Also the query callback: collects the colliders whose shapes overlap a query shape (or
// contain a point).
struct Physics2D::Impl final : b2ContactListener, b2QueryCallback {
    explicit Impl(Physics2D& o) : owner(o), world(b2Vec2(0, -9.81f)) { world.SetContactListener(this); }
    ~Impl() override = default;

    Physics2D& owner;
    b2World world;
    std::vector<Rigidbody2D*> bodies;  // registered, with or without a Box2D body yet
    std::vector<Collider2D*> colliders;
    std::vector<Rigidbody2D*> pendingBodies;
    std::vector<Collider2D*> pendingColliders;
    std::vector<ContactEvent> events;
    std::vector<ContactEvent> delivering;
    std::vector<Collider2D*> scratch;
    std::vector<Collider2D*> pointHits;
    // Output buffers of BuildShapes, overwritten by the next collider that is built or reshaped.
    // Sharing them works because Box2D clones the shape when a fixture is created.
    std::vector<b2PolygonShape> polys;
    b2CircleShape circle;
    // Raised for each query. A collider carrying the current number is already in the results, so
    // a shape of several pieces is listed once.
    uint32_t queryStamp = 0;

    // Query in progress.
    const b2Shape* queryShape = nullptr;  // nullptr: point query
    b2Transform queryXf;
    b2Vec2 queryPoint;
    uint32_t queryMask = 0;
    std::vector<Collider2D*>* queryOut = nullptr;

    // --- b2ContactListener: runs inside b2World::Step; records only ---
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* ca = ColliderOf(fa);
        Collider2D* cb = ColliderOf(fb);
        if (!ca || !cb) return;
        // A collider made of several pieces begins a contact once, with its first piece.
        if ((ca->fixtures_.size() > 1 || cb->fixtures_.size() > 1) && PairTouchingElsewhere(contact, ca, cb))
            return;
        events.push_back({Handle<Collider2D>(ca), Handle<Collider2D>(cb), ca->isTrigger_ || cb->isTrigger_});
    }

    // All fixtures of a collider sit on one body, so that body's contact list holds every contact
    // of the pair. If piece 1 already touches, piece 2 stays silent; once both have parted, the
    // next touch counts as new. Both orders are compared, since Box2D may swap the two fixtures of
    // a contact.
    static bool PairTouchingElsewhere(b2Contact* contact, const Collider2D* ca, const Collider2D* cb) {
        for (b2ContactEdge* e = contact->GetFixtureA()->GetBody()->GetContactList(); e; e = e->next) {
            b2Contact* k = e->contact;
            if (k == contact || !k->IsTouching()) continue;
            const Collider2D* x = ColliderOf(k->GetFixtureA());
            const Collider2D* y = ColliderOf(k->GetFixtureB());
            if ((x == ca && y == cb) || (x == cb && y == ca)) return true;
        }
        return false;
    }

    // --- registration ---
    // The registered lists: each entry keeps its index there, so it leaves in constant time.
    template <typename T>
    static void Add(std::vector<T*>& list, T* x) {
        x->regIndex_ = list.size();
        list.push_back(x);
    }
    template <typename T>
    static void Remove(std::vector<T*>& list, T* x) {
        // The last entry fills the hole: removing A from A, B, C leaves C, B with C's index set to
        // 0. The list's order is therefore not kept, and x must be in the list.
        const size_t i = x->regIndex_;
        list[i] = list.back();
        list[i]->regIndex_ = i;
        list.pop_back();
    }
    // The pending lists: waiting for their Box2D parts, each entry once.
    template <typename T>
    static void Enqueue(std::vector<T*>& pending, T* x) {
        if (x->pending_) return;
        x->pending_ = true;
        pending.push_back(x);
    }
    template <typename T>
    static void Dequeue(std::vector<T*>& pending, T* x) {
        if (!x->pending_) return;
        std::erase(pending, x);
        x->pending_ = false;
    }

    void Queue(Collider2D* c) { Enqueue(pendingColliders, c); }

    // Starts at the collider's own object and goes up, skipping bodies that are not registered
    // here. The body found may still lack its Box2D part, which the caller has to check.
    Rigidbody2D* NearestBody(const Collider2D* c) const {
        for (const GameObject* o = &c->gameObject(); o; o = o->parent()) {
            for (auto& comp : o->components()) {
                auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
                if (rb && rb->registered_ && rb->physics_ == &owner) return rb;
            }
        }
        return nullptr;
    }

    // Where a collider sits in the frame of a body whose object has pose `bp`.
    static Collider2D::Placement PlacementOf(const Collider2D* c, const GameObject& bodyObject,
                                             const Pose& bp) {
        if (&c->gameObject() == &bodyObject) return {0, 0, 0, bp.sx, bp.sy};
        const Pose cp = WorldPose(c->gameObject());
        // Turns the world offset back by the body's angle. With the body at (1, 1) turned 90
        // degrees and the collider at (1, 3), the offset (0, 2) becomes (2, 0). The scale stays
        // the collider's world scale, as a Box2D body has none.
        const float dx = cp.x - bp.x, dy = cp.y - bp.y;
        const float r = bp.deg * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {dx * cs + dy * sn, -dx * sn + dy * cs, cp.deg - bp.deg, cp.sx, cp.sy};
    }

    // The tolerances absorb the rounding of recomputing a placement through sines and cosines;
    // exact comparison could reshape a child collider whenever its body turns.
    static bool SamePlacement(const Collider2D::Placement& a, const Collider2D::Placement& b) {
        return Near(a.x, b.x, 1e-5f) && Near(a.y, b.y, 1e-5f) && Near(a.deg, b.deg, 1e-4f) &&
               Near(a.sx, b.sx, 1e-5f) && Near(a.sy, b.sy, 1e-5f);
    }

    // Appends to fixtures_, so the list must be empty on entry. When no shape is built the
    // placement is still stored, so SyncPoses does not try again until it changes.
    void CreateFixtures(Collider2D* c, b2Body* body, const Collider2D::Placement& pl, bool driven) {
        const int n = c->BuildShapes(pl, polys, circle);
        b2FixtureDef fd;
        fd.friction = c->friction_;
        fd.restitution = c->bounciness_;
        fd.density = c->density_;
        // Driven bodies push nothing: all their shapes are Box2D sensors.
        fd.isSensor = c->isTrigger_ || driven;
        // The cast keeps 16 bits, so layers 0 to 15 have a category bit; layer 3 gives 8.
        fd.filter.categoryBits = static_cast<uint16_t>(1u << c->layer_);
        fd.filter.maskBits = c->collisionMask_;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
        for (int i = 0; i < n; ++i) {
            fd.shape = c->shape_ == ColliderShape::Circle
                           ? static_cast<const b2Shape*>(&circle)
                           : static_cast<const b2Shape*>(&polys[static_cast<size_t>(i)]);
            c->fixtures_.push_back(body->CreateFixture(&fd));
        }
        c->placed_ = pl;
    }

    // New placement (scale or offset from the body changed): reshapes in place when the piece
    // count allows, so that contacts go on.
    void Reshape(Collider2D* c, b2Body* body, const Collider2D::Placement& pl, bool driven) {
        const int n = c->BuildShapes(pl, polys, circle);
        // Destroying the old fixtures ends their contacts, so a pair that still touches is
        // reported as a new contact later.
        if (static_cast<size_t>(n) != c->fixtures_.size()) {
            for (b2Fixture* f : c->fixtures_) body->DestroyFixture(f);
            c->fixtures_.clear();
            CreateFixtures(c, body, pl, driven);
            return;
        }
        for (int i = 0; i < n; ++i) {
            b2Shape* s = c->fixtures_[static_cast<size_t>(i)]->GetShape();
            if (c->shape_ == ColliderShape::Circle)
                *static_cast<b2CircleShape*>(s) = circle;
            else
                *static_cast<b2PolygonShape*>(s) = polys[static_cast<size_t>(i)];
        }
        c->placed_ = pl;
        body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes the broad-phase boxes
    }

    // Undoes Attach but leaves the collider registered. On a shared body its fixtures go one by
    // one; a body of its own is destroyed and takes the fixtures along, so just the pointers are
    // cleared. With neither, as for a collider still waiting in the queue, it has no effect.
    void Detach(Collider2D* c) {
        if (Rigidbody2D* rb = c->attached_) {
            if (rb->body_)
                for (b2Fixture* f : c->fixtures_) rb->body_->DestroyFixture(f);
            std::erase(rb->colliders_, c);
            c->attached_ = nullptr;
            rb->ApplyMass();
        } else if (c->ownBody_) {
            world.DestroyBody(c->ownBody_);
            c->ownBody_ = nullptr;
        }
        c->fixtures_.clear();
    }

    void Attach(Collider2D* c) {
        // A body found but not yet created does not count: the collider gets a body of its own for
        // now, and CreateBody moves it over later.
        if (Rigidbody2D* rb = NearestBody(c); rb && rb->body_) {
            c->attached_ = rb;
            rb->colliders_.push_back(c);
            CreateFixtures(c, rb->body_, PlacementOf(c, rb->gameObject(), WorldPose(rb->gameObject())),
                           rb->driven());
            rb->ApplyMass();
            return;
        }
        const Pose p = WorldPose(c->gameObject());
        // Body-less colliders: a trigger is driven at once; a solid one stays static (something
        // dynamic bodies can rest on) until its object first moves.
        c->ownDriven_ = c->isTrigger_;
        b2BodyDef bd;
        // Box2D makes contacts only where at least one of the two bodies is dynamic, so a driven
        // trigger must be dynamic to meet static or other driven colliders.
        bd.type = c->ownDriven_ ? b2_dynamicBody : b2_staticBody;
        bd.position.Set(p.x, p.y);
        bd.angle = p.deg * kDegToRad;
        bd.gravityScale = 0;
        bd.fixedRotation = true;
        c->ownBody_ = world.CreateBody(&bd);
        // The starting pose for SyncPoses to compare with. Without it a solid collider would look
        // moved at its first sync and turn into a driven sensor.
        c->lastX_ = p.x;
        c->lastY_ = p.y;
        c->lastDeg_ = p.deg;
        CreateFixtures(c, c->ownBody_, {0, 0, 0, p.sx, p.sy}, c->ownDriven_);
    }

    void CreateBody(Rigidbody2D* rb) {
        GameObject& o = rb->gameObject();
        const Pose p = WorldPose(o);
        b2BodyDef bd;
        bd.position.Set(p.x, p.y);
        bd.angle = p.deg * kDegToRad;
        bd.fixedRotation = rb->freezeRotation_;
        bd.enabled = rb->simulated_;
        switch (rb->type_) {
            case RigidbodyType2D::Static:
                bd.type = b2_staticBody;
                break;
            case RigidbodyType2D::Kinematic:
                // Driven: a dynamic body without gravity or damping that moves only as told.
                bd.type = b2_dynamicBody;
                bd.gravityScale = 0;
                bd.linearDamping = 0;
                bd.angularDamping = 0;
                bd.linearVelocity.Set(rb->velocity_.x, rb->velocity_.y);
                bd.angularVelocity = rb->freezeRotation_ ? 0 : rb->angularVelocity_ * kDegToRad;
                break;
            case RigidbodyType2D::Dynamic:
                bd.type = b2_dynamicBody;
                bd.gravityScale = rb->gravityScale_;
                bd.linearDamping = rb->drag_;
                bd.angularDamping = rb->angularDrag_;
                bd.linearVelocity.Set(rb->velocity_.x, rb->velocity_.y);
                bd.angularVelocity = rb->freezeRotation_ ? 0 : rb->angularVelocity_ * kDegToRad;
                break;
        }
        rb->body_ = world.CreateBody(&bd);
        // Two records of one pose: last* is the object's, in degrees, and tells SyncPoses that
        // code moved it; body* is Box2D's, in radians, and tells WriteBack that the step moved it.
        rb->lastX_ = p.x;
        rb->lastY_ = p.y;
        rb->lastDeg_ = p.deg;
        rb->bodyX_ = bd.position.x;
        rb->bodyY_ = bd.position.y;
        rb->bodyAngle_ = bd.angle;

        // Colliders below it that belonged to an ancestor's body or to none now move here.
        scratch.clear();
        o.GetComponentsInChildren<Collider2D>(scratch);
        for (Collider2D* c : scratch) {
            // Keeps the registered colliders whose nearest body is now this one and that are not
            // on it yet. Colliders below a nearer body stay where they are.
            if (!c->registered_ || c->physics_ != &owner || c->attached_ == rb || NearestBody(c) != rb)
                continue;
            Detach(c);
            Queue(c);
        }
        rb->ApplyMass();
        // Forces held back until there was a body are handed over once and then zeroed, so that
        // creating the body again cannot repeat them. The other body types drop them.
        if (rb->type_ == RigidbodyType2D::Dynamic) {
            if (rb->pendingForce_.x != 0 || rb->pendingForce_.y != 0)
                rb->body_->ApplyForceToCenter(b2Vec2(rb->pendingForce_.x, rb->pendingForce_.y), true);
            if (rb->pendingTorque_ != 0) rb->body_->ApplyTorque(rb->pendingTorque_, true);
            if (rb->pendingAngularImpulse_ != 0)
                rb->body_->ApplyAngularImpulse(rb->pendingAngularImpulse_, true);
        }
        rb->pendingForce_ = {};
        rb->pendingTorque_ = rb->pendingAngularImpulse_ = 0;
    }

    // Creates what was enabled since the last call: bodies first, so that colliders find them.
    void Flush() {
        // CreateBody can queue further colliders, which the second loop then picks up in the same
        // round. The outer loop goes on until both lists are empty.
        while (!pendingBodies.empty() || !pendingColliders.empty()) {
            for (size_t i = 0; i < pendingBodies.size(); ++i) {
                Rigidbody2D* rb = pendingBodies[i];
                rb->pending_ = false;
                if (rb->registered_ && !rb->body_) CreateBody(rb);
            }
            pendingBodies.clear();
            for (size_t i = 0; i < pendingColliders.size(); ++i) {
                Collider2D* c = pendingColliders[i];
                c->pending_ = false;
                // Checked again here, since the collider may have gained a body while it waited.
                if (c->registered_ && !c->attached_ && !c->ownBody_) Attach(c);
            }
            pendingColliders.clear();
        }
    }

    // --- per step ---
    static void WakeTouching(b2Body* b) {
        // Moving a static body does not wake its neighbours, so a sleeping body that rested on it
        // would stay hanging in the air. The contact list still holds the contacts from before the
        // move, as Box2D updates it in the next step.
        for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    }

    // Objects moved by code or tweens carry their bodies along.
    void SyncPoses() {
        for (Rigidbody2D* rb : bodies) {
            b2Body* b = rb->body_;
            // A disabled body keeps its old last* values, so a move made meanwhile still shows as
            // a difference when it is enabled again.
            if (!b || !b->IsEnabled()) continue;
            GameObject& o = rb->gameObject();
            const Pose p = WorldPose(o);
            if (p.x != rb->lastX_ || p.y != rb->lastY_ || p.deg != rb->lastDeg_) {
                // An object that was only shifted keeps the body's exact angle, without a trip
                // through degrees that would round it.
                const float angle = p.deg == rb->lastDeg_ ? b->GetAngle() : p.deg * kDegToRad;
                b->SetTransform(b2Vec2(p.x, p.y), angle);
                if (rb->type_ == RigidbodyType2D::Static)
                    WakeTouching(b);
                else
                    b->SetAwake(true);
                rb->lastX_ = p.x;
                rb->lastY_ = p.y;
                rb->lastDeg_ = p.deg;
                // Stored as the body's known pose too, so that WriteBack does not take this move
                // for one made by the step.
                rb->bodyX_ = p.x;
                rb->bodyY_ = p.y;
                rb->bodyAngle_ = angle;
            }
            bool reshaped = false;
            for (Collider2D* c : rb->colliders_) {
                const Collider2D::Placement pl = PlacementOf(c, o, p);
                if (SamePlacement(pl, c->placed_)) continue;
                Reshape(c, b, pl, rb->driven());
                reshaped = true;
            }
            // Done once after the loop, however many colliders changed shape.
            if (reshaped) rb->ApplyMass();
        }
        for (Collider2D* c : colliders) {
            b2Body* b = c->ownBody_;
            if (!b) continue;
            const Pose p = WorldPose(c->gameObject());
            if (p.x != c->lastX_ || p.y != c->lastY_ || p.deg != c->lastDeg_) {
                // Nothing here turns the collider static again, so from its first move on it
                // reports contacts but no longer holds up other bodies. A change of scale alone
                // does not count as a move and leaves it solid.
                if (!c->ownDriven_) {
                    // A solid body-less collider that moves becomes driven.
                    c->ownDriven_ = true;
                    b->SetType(b2_dynamicBody);
                    b->SetGravityScale(0);
                    for (b2Fixture* f : c->fixtures_) f->SetSensor(true);
                }
                b->SetTransform(b2Vec2(p.x, p.y), p.deg * kDegToRad);
                b->SetAwake(true);
                c->lastX_ = p.x;
                c->lastY_ = p.y;
                c->lastDeg_ = p.deg;
            }
            const Collider2D::Placement pl{0, 0, 0, p.sx, p.sy};
            if (!SamePlacement(pl, c->placed_)) Reshape(c, b, pl, c->ownDriven_);
        }
    }

    // Bodies that moved in the step write their pose back to their objects.
    void WriteBack() {
        for (Rigidbody2D* rb : bodies) {
            b2Body* b = rb->body_;
            if (!b || rb->type_ == RigidbodyType2D::Static || !b->IsEnabled() || !b->IsAwake()) continue;
            const b2Vec2 pos = b->GetPosition();
            const float angle = b->GetAngle();
            // Compared exactly with the pose last exchanged, so a body the step left in place does
            // not touch its object.
            if (pos.x == rb->bodyX_ && pos.y == rb->bodyY_ && angle == rb->bodyAngle_) continue;
            GameObject& o = rb->gameObject();
            const bool turned = angle != rb->bodyAngle_;
            // Without a turn the old degrees are kept, since converting from radians could give a
            // slightly different number.
            const float deg = turned ? angle * kRadToDeg : rb->lastDeg_;
            if (!o.parent()) {
                // For an object without a parent the local pose is the world pose, so the values
                // can be stored as they are, with z kept.
                o.SetLocalPosition({pos.x, pos.y, o.localPosition().z});
                if (turned) o.SetLocalRotation(deg);
                rb->lastX_ = pos.x;
                rb->lastY_ = pos.y;
                rb->lastDeg_ = deg;
            } else {
                o.SetPosition({pos.x, pos.y, WorldPose(o).z});
                if (turned) o.SetRotation(deg);
                // Setting a world pose under a parent goes through the parent's transform and may
                // round. The pose is read back, because storing pos itself could make SyncPoses
                // see a difference and move the body at the next step.
                const Pose q = WorldPose(o);
                rb->lastX_ = q.x;
                rb->lastY_ = q.y;
                rb->lastDeg_ = q.deg;
            }
            rb->bodyX_ = pos.x;
            rb->bodyY_ = pos.y;
            rb->bodyAngle_ = angle;
        }
    }

    // Calls the contact handlers of one object's enabled components while it stays active.
    static void CallObject(GameObject& o, const Handle<Collider2D>& other, bool trigger) {
        // A handler may destroy or deactivate the object, remove components or destroy the other
        // collider. All of this is tested again before each call, and o is not touched once its
        // handle is empty.
        const Handle<GameObject> alive(&o);
        for (size_t i = 0;; ++i) {
            if (!alive || !o.activeInHierarchy() || i >= o.components().size()) return;
            Collider2D* oc = other.get();
            if (!oc) return;
            Component* c = o.components()[i].get();
            if (!c->enabled()) continue;
            if (trigger)
                c->OnTriggerEnter(*oc);
            else
                c->OnCollisionEnter(*oc);
        }
    }

    static void DeliverSide(const Handle<Collider2D>& self, const Handle<Collider2D>& other, bool trigger) {
        Collider2D* s = self.get();
        if (!s || !other || !s->isActiveAndEnabled()) return;
        GameObject& own = s->gameObject();
        Rigidbody2D* rb = s->attachedRigidbody();
        // Taken before the first handler runs, because that handler may detach the collider or
        // destroy the body's object. It stays empty when both are the same object, which would
        // otherwise be called twice.
        const Handle<GameObject> bodyObject(rb && &rb->gameObject() != &own ? &rb->gameObject() : nullptr);
        CallObject(own, other, trigger);
        if (GameObject* bo = bodyObject.get()) CallObject(*bo, other, trigger);
    }

    void Deliver() {
        // Swapping leaves events free to record while the handlers run, and both vectors keep
        // their storage. For a pair, a's handlers receive b first, then b's receive a.
        delivering.swap(events);
        for (const ContactEvent& e : delivering) {
            DeliverSide(e.a, e.b, e.trigger);
            DeliverSide(e.b, e.a, e.trigger);
        }
        delivering.clear();
    }

    // box must enclose the shape or point, since Box2D offers ReportFixture only fixtures whose
    // broad-phase boxes overlap it. The results come in the order of that search, not sorted.
    size_t Query(const b2Shape* shape, const b2Transform& xf, b2Vec2 point, const b2AABB& box, uint32_t mask,
                 std::vector<Collider2D*>& out) {
        out.clear();
        queryShape = shape;
        queryXf = xf;
        queryPoint = point;
        queryMask = mask;
        queryOut = &out;
        ++queryStamp;
        world.QueryAABB(this, box);
        queryOut = nullptr;
        return out.size();
    }

    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        if (!c || c->queryStamp_ == queryStamp || !(queryMask & (1u << c->layer_))) return true;
        const bool hit =
            queryShape ? b2TestOverlap(queryShape, 0, f->GetShape(), 0, queryXf, f->GetBody()->GetTransform())
                       : f->TestPoint(queryPoint);
        // Stamped on a hit only, so that after one piece misses, the collider's other pieces are
        // still tested. Returning true keeps the search going; false would end it.
        if (hit) {
            c->queryStamp_ = queryStamp;
            queryOut->push_back(c);
        }
        return true;
    }
};

// --- Physics2D ---

Physics2D::Physics2D(World& world) : world_(&world), impl_(std::make_unique<Impl>(*this)) {}

Physics2D::~Physics2D() {
    // Components that outlive the physics forget their Box2D parts (the b2World frees them).
    for (Rigidbody2D* rb : impl_->bodies) {
        rb->body_ = nullptr;
        rb->colliders_.clear();
        rb->registered_ = rb->pending_ = false;
        rb->physics_ = nullptr;
    }
    for (Collider2D* c : impl_->colliders) {
        c->fixtures_.clear();
        c->ownBody_ = nullptr;
        c->attached_ = nullptr;
        c->registered_ = c->pending_ = false;
        c->physics_ = nullptr;
    }
    world_->RemoveSystem(this);
}

// An inactive object ends the descent, as nothing below it can be active in the hierarchy either.
void Physics2D::RegisterExisting(const GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()))
            Register(rb);
        else if (auto* col = dynamic_cast<Collider2D*>(c.get()))
            Register(col);
    }
    for (auto& ch : o.children()) RegisterExisting(*ch);
}

Physics2D& Physics2D::Install(World& world) {
    if (Physics2D* p = world.GetService<Physics2D>()) return *p;
    auto p = std::make_shared<Physics2D>(world);
    world.SetService<Physics2D>(p);
    world.AddSystem(p.get());
    // Picks up the components that were enabled before the service existed.
    for (auto& root : world.roots()) p->RegisterExisting(*root);
    return *p;
}

Vec2 Physics2D::gravity() const {
    const b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

void Physics2D::SetGravity(Vec2 g) {
    // A sleeping body is not simulated and would ignore the new gravity until something woke it.
    impl_->world.SetGravity(b2Vec2(g.x, g.y));
    for (Rigidbody2D* rb : impl_->bodies)
        if (rb->body_) rb->body_->SetAwake(true);
}

void Physics2D::SetFixedTimeStep(float seconds) {
    // Written as a negation so that NaN is refused too. A step of zero would never use up the
    // accumulator in Physics.
    if (!(seconds > 0)) {
        LogWarn("Physics2D: fixed step {} is not positive; keeping {}", seconds, fixedTimeStep_);
        return;
    }
    fixedTimeStep_ = seconds;
}

void Physics2D::Physics(World& w) {
    accumulator_ += w.deltaTime();
    // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over to the next frame.
    // The 1e-6 lets a sum that rounding left just short of a full step still count as one.
    for (int n = 0; accumulator_ >= fixedTimeStep_ - 1e-6; ++n) {
        if (n >= maxStepsPerFrame) {
            accumulator_ = 0;  // a stall: drop the rest rather than fall behind for good
            break;
        }
        accumulator_ -= fixedTimeStep_;
        Step();
    }
}

void Physics2D::SyncTransforms() {
    // Bodies and fixtures must exist before poses are compared. With nothing queued and nothing
    // moved, both calls change nothing, so queries can repeat them freely.
    impl_->Flush();
    impl_->SyncPoses();
}

// Handlers run last, outside b2World::Step, where the world is locked against creating and
// destroying bodies. By then the objects hold their new poses, and the finished step is counted.
void Physics2D::Step() {
    SyncTransforms();
    impl_->world.Step(fixedTimeStep_, velocityIterations, positionIterations);
    impl_->WriteBack();
    ++steps_;
    impl_->Deliver();
}

size_t Physics2D::OverlapBoxAll(const Vec3& center, Vec2 size, float angleDegrees,
                                std::vector<Collider2D*>& out, uint32_t layerMask) {
    SyncTransforms();
    b2PolygonShape box;
    // size is the full width and height, and its sign is ignored. The lower limit keeps the
    // polygon from collapsing: a size of (2, 0) gives half extents of 1 and b2_linearSlop.
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, b2_linearSlop),
                 std::max(std::fabs(size.y) * 0.5f, b2_linearSlop));
    const b2Transform xf(b2Vec2(center.x, center.y), b2Rot(angleDegrees * kDegToRad));
    b2AABB aabb;
    box.ComputeAABB(&aabb, xf, 0);
    return impl_->Query(&box, xf, {}, aabb, layerMask, out);
}

size_t Physics2D::OverlapCircleAll(const Vec3& center, float radius, std::vector<Collider2D*>& out,
                                   uint32_t layerMask) {
    SyncTransforms();
    b2CircleShape circle;
    // A negative radius counts as its absolute value, and a zero one becomes b2_linearSlop.
    circle.m_radius = std::max(std::fabs(radius), b2_linearSlop);
    const b2Transform xf(b2Vec2(center.x, center.y), b2Rot(0));
    b2AABB aabb;
    circle.ComputeAABB(&aabb, xf, 0);
    return impl_->Query(&circle, xf, {}, aabb, layerMask, out);
}

size_t Physics2D::OverlapPointAll(const Vec3& point, std::vector<Collider2D*>& out, uint32_t layerMask) {
    SyncTransforms();
    const b2Vec2 p(point.x, point.y);
    b2AABB aabb;
    // The small margin only widens the search for candidates; TestPoint then decides with the
    // exact point.
    aabb.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    aabb.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    return impl_->Query(nullptr, b2Transform(), p, aabb, layerMask, out);
}

// The lowest z wins, and among equal z the collider registered last. With serials 3 and 7 both at
// z 0, 7 is returned, but a collider at z -1 beats both. Returns nullptr when nothing is hit.
Collider2D* Physics2D::OverlapPoint(const Vec3& point, uint32_t layerMask) {
    auto& hits = impl_->pointHits;
    OverlapPointAll(point, hits, layerMask);
    Collider2D* best = nullptr;
    float bestZ = 0;
    for (Collider2D* c : hits) {
        const float z = WorldPose(c->gameObject()).z;
        if (!best || z < bestZ || (z == bestZ && c->enableSerial_ > best->enableSerial_)) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

// --- registration (from the components) ---

void Physics2D::Register(Rigidbody2D* rb) {
    rb->physics_ = this;
    if (rb->registered_) return;
    rb->registered_ = true;
    // Only lists and queues it; the Box2D body is made at the next Flush, from the values the
    // component has by then.
    Impl::Add(impl_->bodies, rb);
    Impl::Enqueue(impl_->pendingBodies, rb);
}

void Physics2D::Unregister(Rigidbody2D* rb) {
    if (!rb->registered_) return;
    // Cleared first, so that NearestBody passes this body over when its colliders look for a new
    // one.
    rb->registered_ = false;
    Impl::Dequeue(impl_->pendingBodies, rb);
    if (rb->body_) {
        impl_->world.DestroyBody(rb->body_);  // its fixtures and contacts go with it
        rb->body_ = nullptr;
    }
    for (Collider2D* c : rb->colliders_) {
        // The fixtures were freed with the body above, so the pointers are dropped without
        // destroying them again.
        c->fixtures_.clear();
        c->attached_ = nullptr;
        if (c->registered_) impl_->Queue(c);  // to the next body up, or one of its own
    }
    rb->colliders_.clear();
    // A dynamic body starts from rest when it is registered again; the other types keep the
    // velocity they were given.
    if (rb->type_ == RigidbodyType2D::Dynamic) {
        rb->velocity_ = {};
        rb->angularVelocity_ = 0;
    }
    rb->pendingForce_ = {};
    rb->pendingTorque_ = rb->pendingAngularImpulse_ = 0;
    Impl::Remove(impl_->bodies, rb);
}

void Physics2D::Register(Collider2D* c) {
    c->physics_ = this;
    if (c->registered_) return;
    c->registered_ = true;
    // Grows with each new registration, so a collider that is enabled again counts as the newest
    // in OverlapPoint.
    c->enableSerial_ = ++enableSerial_;
    Impl::Add(impl_->colliders, c);
    impl_->Queue(c);
}

void Physics2D::Unregister(Collider2D* c) {
    if (!c->registered_) return;
    c->registered_ = false;
    // Must come before the collider leaves the lists, as SyncPoses would otherwise go on using it
    // through its body.
    impl_->Detach(c);
    Impl::Dequeue(impl_->pendingColliders, c);
    Impl::Remove(impl_->colliders, c);
}

// The collider has no fixtures until the next Flush, so its contacts end and those that still
// touch begin anew. It stays registered and keeps its serial, and so its rank in OverlapPoint.
void Physics2D::Rebuild(Collider2D* c) {
    if (!c->registered_) return;
    impl_->Detach(c);
    impl_->Queue(c);
}

}  // namespace engine
