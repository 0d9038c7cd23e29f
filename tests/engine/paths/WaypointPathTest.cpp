/*
 * Checks how a path turns control points into a densely sampled curve and answers questions about
 * it by distance travelled. The helpers measure the samples independently, so length, spacing and
 * shape can be compared with the path's own answers. Open paths clamp distances at their ends and
 * closed ones wrap, and degenerate input must still give finite results.
 */
#include "engine/paths/WaypointPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Largest step between neighbouring samples, or 0 when there are fewer than two.
float MaxGap(const WaypointPath& p) {
    float gap = 0;
    const auto& s = p.SampledPoints();
    for (std::size_t i = 1; i < s.size(); ++i) gap = std::max(gap, Vec3::Distance(s[i - 1], s[i]));
    return gap;
}

// Sums the straight steps between points. With closed set, the side from last to first is added,
// so the list must not be empty.
float PolylineLength(const std::vector<Vec3>& pts, bool closed) {
    float sum = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) sum += Vec3::Distance(pts[i - 1], pts[i]);
    if (closed) sum += Vec3::Distance(pts.back(), pts.front());
    return sum;
}

const std::vector<Vec3> kWiggle = {{-3, 6}, {2, 4}, {-2, 1}, {3, -2}, {0, -5}};
const std::vector<Vec3> kSquare = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};

TEST(WaypointPathTest, StraightTwoPointPathIsExactlyItsLength) {
    const WaypointPath p("line", {{-3, 1}, {3, 9}}, false);  // 6 by 8: length 10
    EXPECT_NEAR(p.Length(), 10.0f, kEps);
    ASSERT_GE(p.SampledPoints().size(), 2u);
    EXPECT_EQ(p.SampledPoints().front(), Vec3(-3, 1));
    EXPECT_EQ(p.SampledPoints().back(), Vec3(3, 9));
    EXPECT_EQ(p.StartPoint(), Vec3(-3, 1));
    // The 5% allows for samples that are not spaced perfectly evenly.
    EXPECT_LE(MaxGap(p), WaypointPath::kSampleSpacing * 1.05f);

    // The unit vector of (6, 8) / 10. At d = 2.5, for example, the expected point is (-3 + 1.5, 1
    // + 2) = (-1.5, 3).
    const Vec3 dir{0.6f, 0.8f};
    for (float d : {0.0f, 0.01f, 2.5f, 5.0f, 9.99f, 10.0f}) {
        SCOPED_TRACE(d);
        ExpectNear(p.PointAtDistance(d), Vec3(-3, 1) + dir * d);
        ExpectNear(p.DirectionAtDistance(d), dir);
    }
    // An open path clamps at its ends.
    ExpectNear(p.PointAtDistance(-4), Vec3(-3, 1));
    ExpectNear(p.PointAtDistance(25), Vec3(3, 9));
    // Past the end the heading stays that of the last stretch and does not become zero.
    ExpectNear(p.DirectionAtDistance(25), dir);
}

TEST(WaypointPathTest, CurvePassesThroughEveryControlPointDenselySampled) {
    const WaypointPath p("wiggle", kWiggle, false);
    const auto& s = p.SampledPoints();
    EXPECT_EQ(s.front(), kWiggle.front());
    EXPECT_EQ(s.back(), kWiggle.back());
    // The search uses exact equality, so control points must appear among the samples unchanged
    // and not merely close by.
    for (const Vec3& c : kWiggle) EXPECT_NE(std::find(s.begin(), s.end(), c), s.end());
    EXPECT_LE(MaxGap(p), WaypointPath::kSampleSpacing * 1.05f);
    // A curve through the points is longer than the chords between them, but not wildly.
    const float chords = PolylineLength(kWiggle, false);
    EXPECT_GT(p.Length(), chords);
    EXPECT_LT(p.Length(), chords * 1.3f);
    // Arc length matches the distance walked along the samples.
    EXPECT_NEAR(p.Length(), PolylineLength(s, false), 1e-3f);
}

TEST(WaypointPathTest, UnevenlySpacedCollinearPointsDoNotOvershoot) {
    // Uniform Catmull-Rom would swing back past 0.2 here; the centripetal form does not.
    const WaypointPath p("uneven", {{0, 0}, {0.2f, 0}, {5, 0}, {5.1f, 0}}, false);
    const auto& s = p.SampledPoints();
    // Strictly rising x means the curve never doubles back, which is also why its length equals
    // the plain span of 5.1.
    for (std::size_t i = 1; i < s.size(); ++i) {
        EXPECT_GT(s[i].x, s[i - 1].x) << i;
        EXPECT_NEAR(s[i].y, 0.0f, kEps);
    }
    EXPECT_NEAR(p.Length(), 5.1f, kEps);
}

TEST(WaypointPathTest, ClosedPathWrapsAroundSmoothly) {
    const WaypointPath p("loop", kSquare, true);
    const auto& s = p.SampledPoints();
    EXPECT_EQ(s.front(), kSquare.front());
    // The samples of a closed path end with the first point again, so the closing side is part of
    // both the curve and its length.
    EXPECT_EQ(s.back(), kSquare.front());
    EXPECT_GT(p.Length(), PolylineLength(kSquare, true));

    const float L = p.Length();
    for (float d : {0.5f, 3.0f, 7.25f}) {
        SCOPED_TRACE(d);
        ExpectNear(p.PointAtDistance(d + L), p.PointAtDistance(d));
        // d - L is negative here, so wrapping has to work below zero as well as above L.
        ExpectNear(p.PointAtDistance(d - L), p.PointAtDistance(d));
        // Adding three laps costs some float precision, hence the looser tolerance.
        ExpectNear(p.PointAtDistance(d + 3 * L), p.PointAtDistance(d), 1e-3f);
    }
    ExpectNear(p.PointAtDistance(L), kSquare.front());
    // The heading through the seam is continuous, as at every other control point.
    const Vec3 before = p.DirectionAtDistance(L - 0.01f);
    const Vec3 after = p.DirectionAtDistance(0.01f);
    // The dot product of two unit vectors is the cosine of the angle between them; 0.99 allows
    // about 8 degrees.
    EXPECT_GT(before.x * after.x + before.y * after.y, 0.99f);
}

TEST(WaypointPathTest, OpenAndClosedPathsOfTheSamePointsDiffer) {
    const WaypointPath open("o", kSquare, false);
    const WaypointPath closed("c", kSquare, true);
    EXPECT_EQ(open.SampledPoints().back(), kSquare.back());
    EXPECT_GT(closed.Length(), open.Length() + 3.9f);  // the extra side is 4 long
}

TEST(WaypointPathTest, DirectionFollowsTheCurve) {
    const WaypointPath p("wiggle", kWiggle, false);
    // Staying 0.1 away from both ends keeps the probes at d - 0.02 and d + 0.02 on the path, where
    // clamping would shorten the difference.
    for (float d = 0.1f; d < p.Length() - 0.1f; d += 0.37f) {
        SCOPED_TRACE(d);
        // The heading is estimated from two nearby points, independently of DirectionAtDistance,
        // and the two must agree to within about 11 degrees.
        const Vec3 ahead = (p.PointAtDistance(d + 0.02f) - p.PointAtDistance(d - 0.02f)).Normalized();
        const Vec3 dir = p.DirectionAtDistance(d);
        EXPECT_NEAR(dir.Magnitude(), 1.0f, kEps);
        EXPECT_GT(dir.x * ahead.x + dir.y * ahead.y, 0.98f);
    }
    // Reversed points travel the other way.
    ExpectNear(WaypointPath("down", {{0, 5}, {0, -5}}, false).DirectionAtDistance(1), Vec3(0, -1));
}

TEST(WaypointPathTest, RepeatedPointsAndDegenerateInputStayFinite) {
    // Runs of equal neighbours collapse to one point, so six points become (0, 0), (1, 0) and (2,
    // 0). A zero-length segment left in could lead to a division by zero in the curve.
    const WaypointPath repeats("r", {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 0}}, false);
    EXPECT_EQ(repeats.ControlPoints().size(), 3u);
    EXPECT_NEAR(repeats.Length(), 2.0f, kEps);
    for (const Vec3& q : repeats.SampledPoints()) EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));

    const WaypointPath closedTwice("c", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, true);  // last repeats the first
    EXPECT_EQ(closedTwice.ControlPoints().size(), 3u);

    // One point makes a path of length 0: any distance gives that point, and with nowhere to go
    // the direction is the zero vector.
    const WaypointPath single("s", {{1, 2}}, false);
    EXPECT_EQ(single.Length(), 0.0f);
    EXPECT_EQ(single.PointAtDistance(3), Vec3(1, 2));
    EXPECT_EQ(single.DirectionAtDistance(3), Vec3());

    const WaypointPath none("n", {}, true);
    EXPECT_EQ(none.StartPoint(), Vec3());
    EXPECT_EQ(none.PointAtDistance(1), Vec3());

    const WaypointPath p("line", {{0, 0}, {4, 0}}, false);
    // NaN compares false with everything, so ordinary range checks do not catch it; the result
    // must still be the start point.
    ExpectNear(p.PointAtDistance(std::nanf("")), Vec3(0, 0));
}

}  // namespace
}  // namespace engine
