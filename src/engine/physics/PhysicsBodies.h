#pragma once
// The bodies and colliders registered with the physics, and where each one's shapes live: on a
// Box2D body (dynamic or static, a body-less solid's own static one) or in a slot of the own pass
// (kinematic bodies, triggers without a body, body-less solids once moved). See Physics2D.h for
// the mapping.
//
// Engine-internal (Physics2D owns one). It owns the registered, pending and Box2D-fixture lists and
// the Box2D bodies and fixtures it creates in the world it is given; it writes the own slots it is
// given (taken, built, released). The components call in through Physics2D as they are enabled,
// disabled or reshaped, at any time but during Box2D's step and the own pass; what they ask is
// made by Flush, which runs before each step and query.

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/WorldPose.h"

class b2Body;
class b2World;

namespace engine {

class OwnSlots;
class Physics2D;
class Rigidbody2D;

class PhysicsBodies final {
  public:
    PhysicsBodies(Physics2D& owner, b2World& world, OwnSlots& own);

    // --- from the components (through Physics2D) ---
    // Register makes `owner` the component's physics; its Box2D parts wait for Flush.
    void Register(Rigidbody2D* rb);
    void Unregister(Rigidbody2D* rb);
    void Register(Collider2D* c);
    void Unregister(Collider2D* c);
    // A registered collider's shape, kind or layer changed: re-made at the next Flush.
    void Rebuild(Collider2D* c);
    // A live body was switched in or out of the world.
    void SimulatedChanged(Rigidbody2D* rb);
    // The physics is going: the components forget their Box2D parts (the b2World frees them).
    void ForgetAll();

    // Creates what was enabled since the last call: bodies first, so that colliders find them.
    void Flush();

    // --- for the pose sync and the own pass ---
    // Registered, with or without a Box2D body yet.
    const std::vector<Rigidbody2D*>& bodies() const { return bodies_; }
    size_t colliderCount() const { return colliders_.size(); }
    // Those with Box2D fixtures.
    std::span<Collider2D* const> boxColliders() const { return boxColliders_; }
    // Without a body: on a static body of their own, or in the own pass; sorted as registered.
    const std::vector<Collider2D*>& Loose();
    // New placement (scale or offset from the body changed) of a collider with fixtures on `body`:
    // reshapes in place when the piece count allows, so that contacts go on.
    void Reshape(Collider2D* c, b2Body* body, const Collider2D::Placement& pl);
    // A solid body-less collider on a static body of its own moved to pose `p`: it joins the own
    // pass, placed at `pl`; its contacts begin again.
    void JoinOwnPass(Collider2D* c, const Collider2D::Placement& pl, const Pose& p);
    // Where a collider sits in the frame of a body whose object has pose `bp`.
    static Collider2D::Placement PlacementOf(const Collider2D* c, const GameObject& bodyObject,
                                             const Pose& bp);
    static bool SamePlacement(const Collider2D::Placement& a, const Collider2D::Placement& b);
    // Wakes the bodies touching `b` (what rested on a static body falls again when it goes).
    static void WakeTouching(b2Body* b);

  private:
    template <typename T>
    static void Add(std::vector<T*>& list, T* x);
    template <typename T>
    void Remove(std::vector<T*>& list, T* x);
    void Renumbered(Collider2D* c);
    template <typename T>
    static void Enqueue(std::vector<T*>& pending, T* x);
    template <typename T>
    static void Dequeue(std::vector<T*>& pending, T* x);
    void Queue(Collider2D* c) { Enqueue(pendingColliders_, c); }
    static void List(std::vector<Collider2D*>& list, Collider2D* c, size_t Collider2D::*index, bool in);
    void Relist(Collider2D* c);

    Rigidbody2D* NearestBody(const Collider2D* c) const;
    void CreateFixtures(Collider2D* c, b2Body* body, const Collider2D::Placement& pl);
    void WakeAround(const Collider2D* c);
    void Detach(Collider2D* c);
    void Place(Collider2D* c);
    void CreateBody(Rigidbody2D* rb);

    Physics2D& owner_;
    b2World& world_;
    OwnSlots& own_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;  // registered, by Collider2D::regIndex_
    std::vector<Rigidbody2D*> pendingBodies_;
    std::vector<Collider2D*> pendingColliders_;
    std::vector<Collider2D*> boxColliders_;
    std::vector<Collider2D*> loose_;
    bool looseSorted_ = true;
    std::vector<Collider2D*> scratch_;
    // The shapes of fixtures being made.
    std::vector<b2PolygonShape> polys_;
    b2CircleShape circle_;
    uint32_t nextContactId_ = 0;
    uint32_t enableSerial_ = 0;
};

}  // namespace engine
