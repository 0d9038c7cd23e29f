#include "engine/physics/Physics2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactDelivery.h"
#include "engine/physics/OwnContactPass.h"
#include "engine/physics/OwnShapes.h"
#include "engine/physics/PhysicsBodies.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PoseSync.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// The parts, each in its own unit; the order is the order they are made in (each is given those
// above it) and the reverse of the order they go in.
struct Physics2D::Impl {
    Impl(Physics2D& owner, const ContactGridSettings& grid)
        : world(b2Vec2(0, -9.81f)),
          bodies(owner, world, own),
          sync(bodies, own),
          pass(grid, own),
          queries(world, own) {
        world.SetContactListener(&delivery);
    }

    ContactDelivery delivery;  // the contacts that began, to their handlers; Box2D's listener
    b2World world;             // Box2D's bodies and fixtures
    OwnSlots own;              // the shapes of the own pass's colliders
    PhysicsBodies bodies;      // what is registered, and where its shapes live
    PoseSync sync;             // objects' poses to bodies before a step, and back after it
    OwnContactPass pass;       // the contacts of the own pass's colliders
    PhysicsQueries queries;
};

namespace {
// Box2D fills its table of contact kinds, unguarded, when it makes its first contact; one made
// here first, under thread-safe static initialisation, keeps worlds on several threads from
// racing to fill it.
bool MakeOneContact() {
    b2World w(b2Vec2(0, 0));
    b2CircleShape circle;
    circle.m_radius = 1;
    b2BodyDef moving;
    moving.type = b2_dynamicBody;
    w.CreateBody(&moving)->CreateFixture(&circle, 1);
    b2BodyDef still;
    w.CreateBody(&still)->CreateFixture(&circle, 0);
    w.Step(0.01f, 1, 1);
    return w.GetContactCount() > 0;
}

void FillBox2DTablesOnce() {
    static const bool filled = MakeOneContact();
    (void)filled;
}

ContactGridSettings Checked(const ContactGridSettings& grid) {
    // Written so that NaN fails too.
    if (grid.halfWidth > 0 && grid.halfHeight > 0 && grid.cell > 0 && grid.orderCell > 0) return grid;
    LogWarn("Physics2D: contact grid {} x {}, cells {} and {} is not positive; taking the default",
            grid.halfWidth, grid.halfHeight, grid.cell, grid.orderCell);
    return {};
}
}  // namespace

Physics2D::Physics2D(World& world, const ContactGridSettings& grid) : world_(&world) {
    FillBox2DTablesOnce();
    impl_ = std::make_unique<Impl>(*this, Checked(grid));
}

Physics2D::~Physics2D() {
    impl_->bodies.ForgetAll();
    world_->RemoveSystem(this);
}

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

Physics2D& Physics2D::Install(World& world, const ContactGridSettings& grid) {
    if (Physics2D* p = world.GetService<Physics2D>()) return *p;
    auto p = std::make_shared<Physics2D>(world, grid);
    world.SetService<Physics2D>(p);
    world.AddSystem(p.get());
    for (auto& root : world.roots()) p->RegisterExisting(*root);
    return *p;
}

Vec2 Physics2D::gravity() const {
    const b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

void Physics2D::SetGravity(Vec2 g) {
    impl_->world.SetGravity(b2Vec2(g.x, g.y));
    for (Rigidbody2D* rb : impl_->bodies.bodies())
        if (rb->body_) rb->body_->SetAwake(true);
}

void Physics2D::SetFixedTimeStep(float seconds) {
    if (!(seconds > 0)) {
        LogWarn("Physics2D: fixed step {} is not positive; keeping {}", seconds, fixedTimeStep_);
        return;
    }
    fixedTimeStep_ = seconds;
}

void Physics2D::Physics(World& w) {
    accumulator_ += w.deltaTime();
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
    impl_->bodies.Flush();
    impl_->sync.Sync();
}

void Physics2D::Step() {
    SyncTransforms();
    Impl& m = *impl_;
    m.pass.FillGrid(m.bodies.colliderCount(), m.bodies.boxColliders());
    m.pass.FindBegins(m.delivery);
    m.world.Step(fixedTimeStep_, velocityIterations, positionIterations);
    m.delivery.QueueBox2D();
    m.sync.MoveKinematic(fixedTimeStep_);
    m.sync.WriteBack();
    ++steps_;
    m.delivery.Deliver();
}

size_t Physics2D::OverlapBoxAll(const Vec3& center, Vec2 size, float angleDegrees,
                                std::vector<Collider2D*>& out, uint32_t layerMask, bool observeOnly) {
    if (!observeOnly) SyncTransforms();
    return impl_->queries.OverlapBoxAll(center, size, angleDegrees, out, layerMask);
}

size_t Physics2D::OverlapCircleAll(const Vec3& center, float radius, std::vector<Collider2D*>& out,
                                   uint32_t layerMask) {
    SyncTransforms();
    return impl_->queries.OverlapCircleAll(center, radius, out, layerMask);
}

size_t Physics2D::OverlapPointAll(const Vec3& point, std::vector<Collider2D*>& out, uint32_t layerMask) {
    SyncTransforms();
    return impl_->queries.OverlapPointAll(point, out, layerMask);
}

Collider2D* Physics2D::OverlapPoint(const Vec3& point, uint32_t layerMask) {
    SyncTransforms();
    return impl_->queries.OverlapPoint(point, layerMask);
}

// --- from the components ---

void Physics2D::Register(Rigidbody2D* rb) {
    impl_->bodies.Register(rb);
}

void Physics2D::Unregister(Rigidbody2D* rb) {
    impl_->bodies.Unregister(rb);
}

void Physics2D::Register(Collider2D* c) {
    impl_->bodies.Register(c);
}

void Physics2D::Unregister(Collider2D* c) {
    impl_->bodies.Unregister(c);
}

void Physics2D::Rebuild(Collider2D* c) {
    impl_->bodies.Rebuild(c);
}

void Physics2D::ColliderFreed(const Collider2D* c) {
    impl_->delivery.ColliderFreed(c);
}

void Physics2D::SimulatedChanged(Rigidbody2D* rb) {
    impl_->bodies.SimulatedChanged(rb);
}

bool Physics2D::OwnOverlapPoint(const Collider2D* c, const Vec3& point) const {
    return impl_->queries.OwnOverlapPoint(c, point);
}

}  // namespace engine
