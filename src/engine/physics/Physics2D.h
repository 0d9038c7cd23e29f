#pragma once
// 2D physics on Box2D: fixed steps of game time, bodies and colliders that
// follow their objects, begin-contact calls after each step, overlap queries.
//
// Install once per World: `Physics2D::Install(world)` (or with the scene's
// ContactGridSettings); components then find it with
// world.GetService<Physics2D>().
//
// One physics pass (frame step 2) runs as many fixed steps as the scaled time
// allows (time scale 0: none). Each step:
//   1. bodies and colliders added since the last step are created at the
//      current pose of their objects;
//   2. objects moved by code or tweens carry their bodies along;
//   3. the own pass finds the contacts of the colliders that code moves;
//   4. Box2D steps; kinematic bodies move by their own velocity;
//   5. dynamic and kinematic bodies write their pose back to their objects;
//   6. the contacts that began are delivered (OnTriggerEnter /
//      OnCollisionEnter), never from inside Box2D.
//
// Where bodies live (Box2D only makes contacts where one body is dynamic,
// and the game needs every pair, kinematic and static ones too):
//   - Rigidbody2D Dynamic: a Box2D dynamic body.
//   - Rigidbody2D Static: a Box2D static body (it may be moved by code).
//   - Rigidbody2D Kinematic: a body of the own pass, not in Box2D. It is
//     placed at its object's pose before every step (or moves by its own
//     velocity), meets every other body (dynamic, static, kinematic) and
//     pushes nothing.
//   - A collider without a Rigidbody2D: a trigger is in the own pass at once;
//     a solid one is a Box2D static body (a wall or floor that dynamic bodies
//     rest on) until its object first moves, then it joins the own pass (its
//     contacts begin again then). A wall that must go on stopping dynamic
//     bodies when moved wants a static Rigidbody2D.
// The own pass: one broad phase per step (a uniform grid, ContactGridSettings) of
// its colliders and Box2D's, exact shape tests, the same layer filter as
// Box2D; a pair of two Box2D colliders is left to Box2D. Whether a contact is
// a trigger or a collision is decided by the colliders' own isTrigger flags.
// A contact begins when two shapes start to overlap, and again when either
// collider is re-made (enabled, reshaped by a new shape, kind or layer)
// while they overlap.
//
// Inside, each part is a unit of its own (engine-internal headers beside
// this one): PhysicsBodies (what is registered and where its shapes live;
// step 1), PoseSync (step 2, the kinematic moves, step 5), OwnShapes (the
// own pass's shapes and their exact tests), OwnContactPass (step 3, with
// ContactGrid and PairSet), ContactDelivery (step 6) and PhysicsQueries.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class World;
class GameObject;
class Collider2D;
class Rigidbody2D;

// The own pass's broad phase: a uniform grid of square cells over the area where the colliders
// mostly are, x -halfWidth..halfWidth and y -halfHeight..halfHeight. Boxes beyond it still meet
// (they share its border cells), only at more cost; boxes larger than a cell are tested apart.
// A cell that holds the common colliders whole suits best.
// Contacts that begin in one step are delivered as a sweep over cells of `orderCell` finds them:
// runs that must repeat exactly (replays) keep the same grid.
struct ContactGridSettings {
    float halfWidth = 10, halfHeight = 10;
    float cell = 1;
    float orderCell = 1;
};

class Physics2D final : public WorldSystem {
  public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    // A grid with a size that is not positive is logged and the default taken instead.
    explicit Physics2D(World& world, const ContactGridSettings& grid = {});
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // The physics of `world`: made with `grid`, registered as its service and system on the first
    // call, which also takes in the bodies and colliders already enabled in the world. Later calls
    // return it as it is.
    static Physics2D& Install(World& world, const ContactGridSettings& grid = {});

    World& world() const { return *world_; }

    // Units per second squared; (0, -9.81) by default.
    Vec2 gravity() const;
    void SetGravity(Vec2 g);
    // Seconds of game time per step; 0.02 by default.
    float fixedTimeStep() const { return fixedTimeStep_; }
    void SetFixedTimeStep(float seconds);
    // Steps one frame may run at most; the rest of a long frame is dropped.
    int maxStepsPerFrame = 8;
    int velocityIterations = 8;
    int positionIterations = 3;

    // Fixed steps run so far.
    uint64_t stepCount() const { return steps_; }

    // Runs one fixed step now, whatever the time (tools, tests, benchmarks).
    void Step();
    // Creates pending bodies and carries moved objects' bodies along, without stepping.
    // Queries do this themselves.
    void SyncTransforms();

    // --- queries (triggers included; inactive or disabled colliders are never found; z of
    // points is ignored) ---
    // Colliders overlapping a box of `size` centred at `center`, turned by `angleDegrees`.
    // Clears `out`, fills it (each collider once) and returns the count; `out` keeps its
    // capacity, so a warm vector allocates nothing.
    // A query first brings every body to its object's pose, so that it sees what code moved this
    // frame; that changes how the next step finds its contacts. An observer whose presence must
    // not change the run (a bot: a replay runs without it) passes `observeOnly`: the query sees
    // the bodies as they are and changes nothing.
    size_t OverlapBoxAll(const Vec3& center, Vec2 size, float angleDegrees, std::vector<Collider2D*>& out,
                         uint32_t layerMask = kAllLayers, bool observeOnly = false);
    size_t OverlapCircleAll(const Vec3& center, float radius, std::vector<Collider2D*>& out,
                            uint32_t layerMask = kAllLayers);
    // Colliders containing the point.
    size_t OverlapPointAll(const Vec3& point, std::vector<Collider2D*>& out, uint32_t layerMask = kAllLayers);
    // The topmost collider containing the point: the nearest to the viewer (smallest world z),
    // then the most recently enabled; nullptr when none.
    Collider2D* OverlapPoint(const Vec3& point, uint32_t layerMask = kAllLayers);

    // WorldSystem
    void Physics(World& w) override;

  private:
    friend class Rigidbody2D;
    friend class Collider2D;
    // The parts (engine-internal, one unit each), in Physics2D.cpp.
    struct Impl;

    // Called by the components as they are enabled, disabled or reshaped; Register makes this
    // physics the component's own.
    void Register(Rigidbody2D* rb);
    void Unregister(Rigidbody2D* rb);
    void Register(Collider2D* c);
    void Unregister(Collider2D* c);
    void Rebuild(Collider2D* c);
    // A collider of this physics is being freed: events for it still to be delivered are dropped.
    void ColliderFreed(const Collider2D* c);
    // A live body was switched in or out of the world (Rigidbody2D::SetSimulated).
    void SimulatedChanged(Rigidbody2D* rb);
    // Bodies and colliders enabled before the physics existed.
    void RegisterExisting(const GameObject& o);
    // Whether a collider of the own pass contains the point (Collider2D::OverlapPoint).
    bool OwnOverlapPoint(const Collider2D* c, const Vec3& point) const;

    World* world_;
    std::unique_ptr<Impl> impl_;
    float fixedTimeStep_ = 0.02f;
    double accumulator_ = 0;
    uint64_t steps_ = 0;
};

}  // namespace engine
