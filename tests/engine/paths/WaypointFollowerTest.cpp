/*
 * Runs a follower component on an object in a headless world and checks how far it moves, which
 * way it turns, and when it ends. Follow looks up a path by name, and stepping the app then moves
 * the object.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/paths/WaypointFollower.h"
#include "engine/paths/WaypointPaths.h"
#include "frontends/headless/HeadlessApp.h"

using namespace engine;

namespace {

struct WaypointFollowerTest : ::testing::Test {
    HeadlessApp app;
    WaypointPaths paths;
    GameObject* o = app.world().CreateObject("chicken");
    WaypointFollower* f = o->AddComponent<WaypointFollower>();
    void SetUp() override { paths.Add("Line", {{0, 0, 0}, {4, 0, 0}}, false); }
};

TEST_F(WaypointFollowerTest, OnceEndsAtTheLastPointAndCallsBackOnce) {
    int ends = 0;
    ASSERT_TRUE(f->Follow(paths, "Line", 2.f, false, true, [&] { ++ends; }));
    // One second at speed 2 covers half of the 4 long line.
    app.RunFor(1.0f);
    EXPECT_NEAR(o->position().x, 2, 0.05);
    EXPECT_NEAR(o->rotation(), -90, 1e-3) << "nose (+y) turned to face +x";
    // After 2.5 s the object would be at 5, so it must be held at 4, and the frames after the end
    // must not call back again.
    app.RunFor(1.5f);
    EXPECT_NEAR(o->position().x, 4, 1e-4);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(f->IsFollowing());
}

TEST_F(WaypointFollowerTest, LoopNeverEndsAndTimeScaleZeroHolds) {
    int ends = 0;
    f->Follow(paths, "Line", 2.f, true, false, [&] { ++ends; });
    // 5 s at speed 2 is 10 units, two and a half runs of the line.
    app.RunFor(5);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(f->IsFollowing());
    const float x = o->position().x;
    app.world().SetTimeScale(0);
    app.RunFor(1);
    EXPECT_FLOAT_EQ(o->position().x, x);
}

TEST_F(WaypointFollowerTest, UnknownPathIsRefused) {
    EXPECT_FALSE(f->Follow(paths, "Nope", 1.f, false, false));
    EXPECT_FALSE(f->IsFollowing());
}

}  // namespace
