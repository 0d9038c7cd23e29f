/*
 * Runs a small scene for a known number of frames and compares where its objects end up, and which
 * contact calls they got, with values worked out by hand. A frame lasts 1/60 s and a physics step
 * 0.02 s, so 60 frames make 50 steps at time scale 1. Poses pass both ways: a simulated body moves
 * its object, and an object moved by code or by a tween carries its body along at the next step.
 * Velocities, gravity scale and similar settings may be given before the first step, when the body
 * doesn't exist yet.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {

// Being a PhysicsScene itself, the fixture gives each test its own app, world, physics and list of
// calls, and the tests use those members directly.
struct PhysicsBodies : PhysicsScene, ::testing::Test {
    // Where Box2D's integrator puts a body falling from rest after n steps.
    static float FallAfter(int n, float g = 9.81f, float dt = 0.02f) {
        // The velocity is updated before the position, so step k moves the body by g * dt * dt * k
        // and the sum is n * (n + 1) / 2 of these. 50 steps give -9.81 * 0.0004 * 1275 = -5.003,
        // where the exact parabola would give -4.905; the tests' tolerance of 1e-3 tells the two
        // apart.
        return -g * dt * dt * n * (n + 1) / 2;
    }

    GameObject* Faller(const char* name, Vec3 pos) {
        GameObject* o = Object(name, pos);
        Body(o, RigidbodyType2D::Dynamic);
        Box(o, {0.3f, 0.3f});
        return o;
    }
};

TEST_F(PhysicsBodies, FixedStepsFollowScaledTime) {
    GameObject* o = Faller("o", {0, 0, 0});
    app.RunFrames(60);  // 1 s at time scale 1
    EXPECT_EQ(physics.stepCount(), 50u);
    EXPECT_NEAR(o->position().y, FallAfter(50), 1e-3);

    w.SetTimeScale(0);
    const Vec3 frozen = o->position();
    app.RunFrames(60);
    EXPECT_EQ(physics.stepCount(), 50u);
    EXPECT_EQ(o->position(), frozen);

    w.SetTimeScale(0.4f);  // slow motion: 0.4 s of game time in 1 s
    app.RunFrames(60);
    // 0.4 s is 20 steps on top of the first 50. The slack of one step allows for rounding in the
    // sum of the scaled frame times.
    EXPECT_NEAR(static_cast<double>(physics.stepCount()), 70, 1);
}

TEST_F(PhysicsBodies, GravityIsSettable) {
    GameObject* o = Faller("o", {0, 0, 0});
    physics.SetGravity({0, -2});
    app.RunFrames(60);
    // With g = 2 the fall is 2 * 0.0004 * 1275 = 1.02.
    EXPECT_NEAR(o->position().y, FallAfter(50, 2), 1e-3);
}

TEST_F(PhysicsBodies, DynamicBodyOnATransformedChildWritesItsWorldPoseBack) {
    GameObject* parent = w.CreateObject("parent");
    parent->SetPosition({1, 2, 0});
    parent->SetLocalRotation(90);
    parent->SetLocalScale(2);
    GameObject* child = Object("child", {}, "", parent);
    // The parent's scale makes (0.5, 0) into (1, 0), its 90 degrees turn that into (0, 1), and its
    // position adds (1, 2). The fall must go straight down in the world, so a pose written back
    // without undoing the parent's transform would show here.
    child->SetLocalPosition({0.5f, 0, 0});  // world (1, 3)
    Body(child, RigidbodyType2D::Dynamic);
    Box(child, {0.3f, 0.3f});
    app.RunFrames(60);

    EXPECT_NEAR(child->position().x, 1, 1e-3);
    EXPECT_NEAR(child->position().y, 3 + FallAfter(50), 1e-3);
    EXPECT_NEAR(child->rotation(), 90, 1e-3);
    EXPECT_EQ(parent->position(), (Vec3{1, 2, 0}));  // the parent is not the body's
}

TEST_F(PhysicsBodies, SpinAndFrozenRotation) {
    GameObject* spinner = Object("spinner", {0, 0, 0});
    auto* rb = Body(spinner, RigidbodyType2D::Dynamic, 0);
    // Without drag the spin stays at 90 degrees per second, so that 50 steps of 0.02 s turn the
    // object by exactly 90 degrees.
    rb->SetAngularDrag(0);
    rb->SetAngularVelocity(90);
    Box(spinner, {0.3f, 0.3f});

    GameObject* frozen = Object("frozen", {3, 0, 0});
    auto* rf = Body(frozen, RigidbodyType2D::Dynamic, 0);
    rf->SetFreezeRotation(true);
    rf->AddTorque(20);
    Box(frozen, {0.3f, 0.3f});

    app.RunFrames(60);
    EXPECT_NEAR(spinner->rotation(), 90, 0.01);
    EXPECT_NEAR(rb->angularVelocity(), 90, 0.01);
    EXPECT_EQ(frozen->rotation(), 0);
}

TEST_F(PhysicsBodies, MassScalesTheResponseToImpulsesAndTorques) {
    GameObject* light = Object("light", {0, 0, 0});
    GameObject* heavy = Object("heavy", {5, 0, 0});
    auto* rl = Body(light, RigidbodyType2D::Dynamic, 0);
    auto* rh = Body(heavy, RigidbodyType2D::Dynamic, 0);
    rh->SetMass(4);
    Box(light, {0.3f, 0.3f});
    Box(heavy, {0.3f, 0.3f});
    // Two frames are 0.033 s, enough for the first step, which creates the bodies.
    app.RunFrames(2);  // bodies exist
    rl->AddForce({2, 0}, ForceMode2D::Impulse);
    rh->AddForce({2, 0}, ForceMode2D::Impulse);
    rl->AddTorque(1);
    rh->AddTorque(1);
    // An impulse changes the velocity at once by impulse / mass: 2 / 1 and 2 / 4. The torques only
    // act in a step, hence the frames run before the spins are compared.
    EXPECT_NEAR(rl->velocity().x, 2, 1e-5);
    EXPECT_NEAR(rh->velocity().x, 0.5f, 1e-5);
    app.RunFrames(3);
    // The boxes are equal, so the moment of inertia grows with the mass and the lighter body spins
    // four times as fast.
    EXPECT_NEAR(rl->angularVelocity() / rh->angularVelocity(), 4, 1e-3);
}

TEST_F(PhysicsBodies, SettingsMadeBeforeTheBodyExistsAreApplied) {
    // An item is activated, then set up in the same frame before any step.
    GameObject* item = Object("item", {0, 0, 0});
    item->SetActive(false);
    auto* rb = Body(item, RigidbodyType2D::Dynamic);
    Box(item, {0.3f, 0.3f});
    item->SetActive(true);
    item->SetPosition({1, 1, 0});
    rb->SetGravityScale(0);
    rb->SetVelocity({3, 0});
    // Proves that the settings above were made without a body, so they have to be kept until the
    // first step creates it.
    EXPECT_FALSE(rb->hasBody());
    app.RunFrames(60);
    // Starting from the position set after activation, 50 steps at speed 3 lead to x = 4.
    EXPECT_NEAR(item->position().x, 1 + 3 * 50 * 0.02f, 1e-3);
    EXPECT_NEAR(item->position().y, 1, 1e-5);
}

TEST_F(PhysicsBodies, KinematicBodyMovesByItsVelocityAndFollowsTweens) {
    GameObject* k = Object("k", {0, 0, 0});
    auto* rb = Body(k, RigidbodyType2D::Kinematic);
    Box(k, {0.3f, 0.3f});
    rb->SetVelocity({1, 0});
    app.RunFrames(60);
    EXPECT_NEAR(k->position().x, 1, 1e-4);
    EXPECT_EQ(k->position().y, 0);  // no gravity

    rb->SetVelocity({});
    w.tweens().MoveY(k, 3, 0.5f);
    // The tween takes 30 frames; the other ten let it finish for sure.
    app.RunFrames(40);
    app.RunFrames(2);  // the tween's last move reaches the body at the next step
    EXPECT_NEAR(rb->position().x, 1, 1e-4);
    EXPECT_FLOAT_EQ(rb->position().y, 3);
}

TEST_F(PhysicsBodies, KinematicBodiesAreNeverPushed) {
    // The ship stays where the finger puts it, whatever falls on it or touches it.
    GameObject* ship = Object("ship", {0, 0, 0});
    Body(ship, RigidbodyType2D::Kinematic);
    Box(ship, {1, 0.3f});
    GameObject* enemy = Object("enemy", {0.3f, 0, 0});
    Body(enemy, RigidbodyType2D::Kinematic);
    Box(enemy, {1, 1});
    GameObject* heavy = Faller("heavy", {0, 1, 0});
    heavy->GetComponent<Rigidbody2D>()->SetMass(100);
    // In these 1.5 s the heavy box would fall about 11 units, far below both kinematic bodies, if
    // nothing stops it.
    app.RunFrames(90);
    EXPECT_EQ(ship->position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(enemy->position(), (Vec3{0.3f, 0, 0}));
    EXPECT_LT(heavy->position().y, -1);  // fell through: kinematic bodies push nothing either
    // Box2D itself starts no contact between two kinematic bodies, yet this pair has to be
    // reported, and as a collision, since neither collider is a trigger.
    EXPECT_EQ(Count({"ship", "enemy", false}), 1);
    EXPECT_EQ(Count({"heavy", "ship", false}), 1);
}

TEST_F(PhysicsBodies, DynamicBodyMovedByCodeIsCarriedAndKeepsItsVelocity) {
    // A pooled egg: a dynamic body without gravity that code places again.
    GameObject* o = Object("o", {0, 0, 0});
    auto* rb = Body(o, RigidbodyType2D::Dynamic, 0);
    Box(o, {0.3f, 0.3f});
    rb->SetVelocity({0, -2});
    app.RunFrames(30);
    EXPECT_NEAR(o->position().y, -2 * 25 * 0.02f, 1e-4);

    o->SetPosition({5, 5, 0});
    app.RunFrames(2);  // at least one step
    EXPECT_NEAR(rb->position().x, 5, 1e-5);
    // A step at speed 2 moves the body by 0.04, so one step leaves it at 4.96 and two at 4.92. The
    // limits show that it moved on from the new place instead of being swept there from the old
    // one.
    EXPECT_LT(rb->position().y, 5);
    EXPECT_GT(rb->position().y, 4.9f);
    EXPECT_NEAR(rb->velocity().y, -2, 1e-5);
}

TEST_F(PhysicsBodies, PooledBodyComesBackAtRest) {
    GameObject* o = Object("o", {0, 0, 0});
    auto* rb = Body(o, RigidbodyType2D::Dynamic, 0);
    Box(o, {0.3f, 0.3f});
    rb->SetVelocity({4, 0});
    rb->SetAngularVelocity(30);
    app.RunFrames(10);
    o->SetActive(false);  // hidden mid-flight
    o->SetActive(true);
    // Checked before any frame runs: the velocity is dropped by the deactivation and not by a
    // later step.
    EXPECT_EQ(rb->velocity(), (Vec2{0, 0}));
    const Vec3 at = o->position();
    app.RunFrames(10);
    EXPECT_EQ(o->position(), at);
    EXPECT_EQ(rb->angularVelocity(), 0);
}

TEST_F(PhysicsBodies, BodyOnAChildFollowsItsTweenedParentUntilItFalls) {
    // The space chicken's wreck: a body on a child, carried by the flying vehicle.
    GameObject* vehicle = w.CreateObject("vehicle");
    GameObject* wreck = Object("wreck", {}, "", vehicle);
    auto* rb = Body(wreck, RigidbodyType2D::Dynamic, 0);
    rb->SetFreezeRotation(true);
    Box(wreck, {0.5f, 0.5f});
    w.tweens().MoveX(vehicle, 2, 0.5f).SetEase(Ease::Linear);
    app.RunFrames(40);
    EXPECT_NEAR(rb->position().x, 2, 1e-4);
    // The local position must stay 0: a body lagging behind its parent would write the lag back
    // into the child.
    EXPECT_NEAR(wreck->localPosition().x, 0, 1e-4);

    rb->SetFreezeRotation(false);
    rb->SetVelocity({0.5f, 1});
    rb->SetGravityScale(1);
    app.RunFrames(60);
    // The upward speed of 1 and the fall together give about 1 - 5.003 = -4.
    EXPECT_LT(wreck->position().y, -3);
    EXPECT_NEAR(vehicle->position().x, 2, 1e-5);
}

TEST_F(PhysicsBodies, UnsimulatedBodyNeitherFallsNorTouches) {
    GameObject* o = Faller("o", {0, 0, 0});
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->SetSimulated(false);
    Box(Object("trap", {0, -1, 0}), {2, 0.2f}, true);
    app.RunFrames(60);
    EXPECT_EQ(o->position(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(calls.empty());

    // Moved while unsimulated, the body must start from the new place. It must not have gathered
    // speed meanwhile either, since the result below is a fall from rest.
    o->SetPosition({0, 3, 0});
    rb->SetSimulated(true);
    app.RunFrames(60);
    EXPECT_NEAR(o->position().y, 3 + FallAfter(50), 1e-3);
    EXPECT_EQ(Count({"o", "trap", true}), 1);
}

TEST_F(PhysicsBodies, BodyTypeChangeKeepsItsColliders) {
    GameObject* o = Object("o", {0, 0, 0});
    auto* rb = Body(o, RigidbodyType2D::Kinematic);
    Collider2D* c = Box(o, {0.3f, 0.3f});
    app.RunFrames(30);
    EXPECT_EQ(o->position(), (Vec3{0, 0, 0}));
    // Changing the type must neither detach the collider nor take it out of the world, as the last
    // two checks show.
    rb->SetKinematic(false);  // the pool makes items dynamic in Init
    app.RunFrames(60);
    EXPECT_LT(o->position().y, -4);
    EXPECT_EQ(c->attachedRigidbody(), rb);
    EXPECT_TRUE(c->inWorld());
}

// The zone's object is rescaled: with no body, on a kinematic body (the own pass's shortcut for a
// body's sole collider) and on a dynamic one (Box2D's fixture reshaped).
struct ScaledZone {
    const char* name;
    bool body;
    // Read only when body is true; the row without a body just needs some value here.
    RigidbodyType2D type;
};
// GoogleTest finds this by the argument's type and prints the name instead of the raw bytes.
void PrintTo(const ScaledZone& z, std::ostream* os) {
    *os << z.name;
}

// PhysicsBodies already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ScaledZoneTest : public PhysicsBodies, public ::testing::WithParamInterface<ScaledZone> {};

TEST_P(ScaledZoneTest, ScaledObjectScalesItsColliderWithoutRestartingContacts) {
    GameObject* zone = Object("zone", {0, 0, 0});
    if (GetParam().body) Body(zone, GetParam().type, 0);
    Box(zone, {1, 1}, true);
    GameObject* probe = Object("probe", {0.9f, 0, 0});
    Box(probe, {0.1f, 0.1f}, true);
    app.RunFrames(5);
    EXPECT_EQ(Count({"probe", "zone", true}), 0);
    EXPECT_EQ(physics.OverlapPoint({0.97f, 0.4f, 0}), nullptr);
    zone->SetLocalScale(2);  // now reaches x = 1
    app.RunFrames(5);
    EXPECT_EQ(Count({"probe", "zone", true}), 1);
    EXPECT_EQ(physics.OverlapPoint({0.97f, 0.4f, 0}), zone->GetComponent<Collider2D>());
    zone->SetLocalScale(2.1f);  // still overlapping: no new begin
    app.RunFrames(5);
    EXPECT_EQ(Count({"probe", "zone", true}), 1);
    zone->SetLocalScale(1);  // apart again, then back: a new begin
    app.RunFrames(5);
    zone->SetLocalScale(2);
    app.RunFrames(5);
    EXPECT_EQ(Count({"probe", "zone", true}), 2);
}

INSTANTIATE_TEST_SUITE_P(Bodies, ScaledZoneTest,
                         ::testing::Values(ScaledZone{"NoBody", false, RigidbodyType2D::Static},
                                           ScaledZone{"Kinematic", true, RigidbodyType2D::Kinematic},
                                           ScaledZone{"Dynamic", true, RigidbodyType2D::Dynamic}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
