/*
 * Sets out a small fixed field of colliders and asks the physics world which of them a box, circle
 * or point touches. Each test starts from the SetUp layout, changes it through the objects or
 * their colliders, and queries again, with results in the shared vector `out` or as a single
 * collider. No test lets a physics step run, so a query has to pick up every change by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"

using namespace engine;
using namespace physics_test;

namespace {

struct PhysicsQueries : PhysicsScene, ::testing::Test {
    std::vector<Collider2D*> out;

    // Sorted because the order of results is not part of what is tested. Duplicates stay in, so a
    // collider reported twice would fail the comparison.
    std::vector<std::string> Names(const std::vector<Collider2D*>& v) const {
        std::vector<std::string> n;
        for (Collider2D* c : v) n.push_back(c->gameObject().name());
        std::sort(n.begin(), n.end());
        return n;
    }

    void SetUp() override {
        Box(Object("Solid", {0, 0, 0}, "Enemy"), {1, 1});
        Circle(Object("Trigger", {2, 0, 0}), 0.3f, true);
        const Vec2 outline[] = {{0, 0.5f}, {0.5f, -0.4f}, {0, -0.1f}, {-0.5f, -0.4f}};  // two pieces
        Object("Concave", {-2, 0, 0})->AddComponent<Collider2D>()->SetPolygon(outline);
        Box(Object("Far", {10, 0, 0}), {1, 1});
        // This box and the one below it lie inside the areas searched later, so only their state
        // can keep them out of the results.
        GameObject* off = Object("Inactive", {0, 1, 0});
        Box(off, {1, 1});
        off->SetActive(false);
        Box(Object("Disabled", {0, -1, 0}), {1, 1})->SetEnabled(false);
        // CallerVectorIsClearedAndReused relies on this capacity of 16.
        out.reserve(16);
    }
};

TEST_F(PhysicsQueries, BoxFindsTriggersAndSolidsOnceEachButNothingInactive) {
    // The rocket's blast: the whole visible field.
    EXPECT_EQ(physics.OverlapBoxAll({0, 0}, {7.2f, 12.8f}, 0, out), 3u);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"Concave", "Solid", "Trigger"}));
}

TEST_F(PhysicsQueries, BoxAngleTurnsTheBox) {
    physics.OverlapBoxAll({0, 0}, {10, 0.2f}, 0, out);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"Concave", "Solid", "Trigger"}));
    // Turned, the strip covers x -0.1 to 0.1 and y -5 to 5. It leaves Trigger and Concave at x 2
    // and -2, and crosses Inactive and Disabled, which must stay out.
    physics.OverlapBoxAll({0, 0}, {10, 0.2f}, 90, out);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"Solid"}));
}

TEST_F(PhysicsQueries, CallerVectorIsClearedAndReused) {
    // Taken before the queries: an unchanged pointer and capacity show that they filled the
    // caller's storage without reallocating.
    const Collider2D* const* data = out.data();
    physics.OverlapBoxAll({0, 0}, {7.2f, 12.8f}, 0, out);
    physics.OverlapBoxAll({10, 0}, {1, 1}, 0, out);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"Far"}));
    EXPECT_EQ(out.data(), data);
    EXPECT_EQ(out.capacity(), 16u);
}

TEST_F(PhysicsQueries, LayerMaskFilters) {
    w.Find("Trigger")->GetComponent<Collider2D>()->SetLayer(3);
    physics.OverlapBoxAll({0, 0}, {7.2f, 12.8f}, 0, out, Physics2D::kAllLayers & ~(1u << 3));
    EXPECT_EQ(Names(out), (std::vector<std::string>{"Concave", "Solid"}));
    physics.OverlapCircleAll({2, 0}, 0.1f, out, 1u << 3);
    EXPECT_EQ(Names(out), (std::vector<std::string>{"Trigger"}));
}

TEST_F(PhysicsQueries, PointFindsTheTopmostCollider) {
    EXPECT_EQ(physics.OverlapPoint({2, 0})->gameObject().name(), "Trigger");
    EXPECT_EQ(physics.OverlapPoint({-2, 0.3f})->gameObject().name(), "Concave");
    // Local (0, -0.3) is below the inner corner at y -0.1 but above the tips at -0.4, so a test
    // against the convex hull would wrongly hit.
    EXPECT_EQ(physics.OverlapPoint({-2, -0.3f}), nullptr);  // in the notch of the outline
    EXPECT_EQ(physics.OverlapPoint({5, 5}), nullptr);
    EXPECT_EQ(physics.OverlapPoint({0, 1.2f}), nullptr);  // inactive

    // Lower z is nearer, so Front at -1 wins over both boxes at 1.
    Box(Object("Back", {0, 3, 1}), {1, 1});
    Box(Object("Front", {0, 3, -1}), {1, 1});
    Box(Object("Back2", {0, 3, 1}), {1, 1});
    EXPECT_EQ(physics.OverlapPoint({0, 3})->gameObject().name(), "Front");
    EXPECT_EQ(physics.OverlapPointAll({0, 3}, out), 3u);
    w.Find("Front")->SetActive(false);
    EXPECT_EQ(physics.OverlapPoint({0, 3})->gameObject().name(), "Back2");  // same depth: the newer
}

TEST_F(PhysicsQueries, ColliderOnAChildSitsWhereItsObjectIsInItsBodysFrame) {
    GameObject* boss = Object("Boss", {5, 5, 0});
    boss->SetLocalRotation(90);
    Body(boss, RigidbodyType2D::Kinematic);
    GameObject* wing = Object("Wing", {}, "Enemy", boss);
    wing->SetLocalPosition({1, 0, 0});  // world (5, 6) once turned
    wing->SetLocalScale({2, 1, 1});
    Box(wing, {0.5f, 0.2f});  // world 1 x 0.2, turned upright: 0.2 wide, 1 tall
    EXPECT_EQ(physics.OverlapPoint({5, 6.45f})->gameObject().name(), "Wing");
    EXPECT_EQ(physics.OverlapPoint({5.2f, 6}), nullptr);
    // Turning only the parent must move the child's shape too, with no step in between.
    boss->SetLocalRotation(0);  // the wing swings to (6, 5), lying flat
    EXPECT_EQ(physics.OverlapPoint({6.45f, 5})->gameObject().name(), "Wing");
    EXPECT_EQ(physics.OverlapPoint({5, 6.45f}), nullptr);
}

TEST_F(PhysicsQueries, QueriesSeeObjectsMovedOrEnabledSinceTheLastStep) {
    w.SetTimeScale(0);  // no steps at all
    app.RunFrames(3);
    EXPECT_EQ(physics.stepCount(), 0u);
    w.Find("Solid")->SetPosition({20, 0, 0});
    // Created after the frames have run, so only the query itself can bring its shape up to date.
    Box(Object("New", {30, 0, 0}), {1, 1});
    EXPECT_EQ(physics.OverlapPoint({20, 0})->gameObject().name(), "Solid");
    EXPECT_EQ(physics.OverlapPoint({30, 0})->gameObject().name(), "New");
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
    EXPECT_TRUE(w.Find("New")->GetComponent<Collider2D>()->OverlapPoint({30.4f, 0.4f}));
}

}  // namespace
