/*
 * Checks the state that walks a distance along a path: Advance adds speed times time, then stops
 * at the end or wraps, and position, direction and angle are read from the resulting distance. The
 * initialisers give path, starting distance, speed and loop flag, in that order.
 */
#include "engine/paths/PathFollowState.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr float kEps = 1e-4f;

class PathFollowStateTest : public ::testing::Test {
  protected:
    // The states below are given the addresses of these paths, so the paths must outlive them; as
    // fixture members they last for the whole test.
    const WaypointPath line_{"line", {{0, -5}, {0, 5}}, false};  // straight up, 10 long
    const WaypointPath loop_{"loop", {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}, true};
};

TEST_F(PathFollowStateTest, OnceStopsAtTheEnd) {
    PathFollowState f{&line_, 0, 4, false};
    EXPECT_FALSE(f.Advance(1));
    EXPECT_NEAR(f.Position().y, -1, kEps);
    EXPECT_FALSE(f.Advance(1));
    EXPECT_FALSE(f.Finished());
    // The distance goes 4, 8, then 12, which is cut to 10. Advancing a finished state keeps
    // returning true and does not move it.
    EXPECT_TRUE(f.Advance(1));
    EXPECT_TRUE(f.Finished());
    EXPECT_NEAR(f.distance, 10, kEps);
    EXPECT_NEAR(f.Position().y, 5, kEps);
    EXPECT_TRUE(f.Advance(1));
    EXPECT_NEAR(f.Position().y, 5, kEps);
}

TEST_F(PathFollowStateTest, LoopStartsOverAndNeverFinishes) {
    PathFollowState f{&line_, 0, 4, true};
    EXPECT_FALSE(f.Advance(1));
    EXPECT_FALSE(f.Advance(1));
    EXPECT_FALSE(f.Advance(1));  // 12 along a 10 long path: 2 into the second run
    EXPECT_FALSE(f.Finished());
    EXPECT_NEAR(f.distance, 2, kEps);
    EXPECT_NEAR(f.Position().y, -3, kEps);
    // 2 + 10.5 * 4 = 44, which is 4 into the fifth run, so wrapping must remove whole laps and not
    // just one.
    EXPECT_FALSE(f.Advance(10.5f));  // many laps in one step
    EXPECT_NEAR(f.distance, 4, 1e-3f);
}

TEST_F(PathFollowStateTest, ClosedPathOnceEndsBackAtTheStart) {
    const float L = loop_.Length();
    PathFollowState once{&loop_, 0, L / 2, false};
    EXPECT_FALSE(once.Advance(1));
    EXPECT_TRUE(once.Advance(1));
    EXPECT_NEAR(Vec3::Distance(once.Position(), loop_.StartPoint()), 0, kEps);

    PathFollowState looping{&loop_, 0, L / 4, true};
    // Nine quarter laps are 2.25 laps, which leaves the follower a quarter of the way round.
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(looping.Advance(1));
    EXPECT_NEAR(Vec3::Distance(looping.Position(), loop_.PointAtDistance(L / 4)), 0, 1e-3f);
}

TEST_F(PathFollowStateTest, FacesTheDirectionOfTravel) {
    PathFollowState up{&line_, 3, 1, false};
    EXPECT_NEAR(up.Direction().y, 1, kEps);
    EXPECT_NEAR(up.AngleDegrees(), 90, 1e-3f);

    // Halfway along the bottom side of the square loop it heads +x, halfway up the right side +y.
    PathFollowState along{&loop_, loop_.Length() / 8, 1, true};
    EXPECT_GT(along.Direction().x, 0.99f);
    EXPECT_NEAR(along.AngleDegrees(), 0, 3);
    // At speed 1 this adds a quarter lap, from L/8 to 3L/8, the middle of the right side.
    along.Advance(loop_.Length() / 4);
    EXPECT_GT(along.Direction().y, 0.99f);
    EXPECT_NEAR(along.AngleDegrees(), 90, 3);
}

TEST_F(PathFollowStateTest, NoPathIsFinishedAndInert) {
    PathFollowState f;
    // Without a path Advance reports the end at once, so code waiting for it does not wait
    // forever.
    EXPECT_TRUE(f.Advance(1));
    EXPECT_TRUE(f.Finished());
    EXPECT_EQ(f.Position(), Vec3());
    EXPECT_EQ(f.Direction(), Vec3());
    EXPECT_EQ(f.AngleDegrees(), 0);
}

}  // namespace
}  // namespace engine
