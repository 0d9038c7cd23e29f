/*
 * Starts tweens on an object through the world's tween manager, advances a headless app, and
 * compares the object's transform or colour with the value due at that moment. Settings such as
 * ease, loops and delay are chained onto the call that creates the tween. Mid-way values get a
 * tolerance because time moves in whole frames, while many end values are compared much more
 * tightly. The last test is separate and checks the seeded random generator.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ColorTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "frontends/headless/HeadlessApp.h"

using namespace engine;

namespace {

struct TweenTest : ::testing::Test {
    HeadlessApp app;
    World& w = app.world();
    TweenManager& tw = w.tweens();
    GameObject* o = w.CreateObject("o");
};

TEST_F(TweenTest, MoveEndsExactlyOnTargetAndRunsCallbackOnce) {
    int done = 0;
    tw.Move(o, {2, 4, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    app.RunFor(0.5f);
    EXPECT_NEAR(o->position().x, 1.0, 0.02);
    app.RunFor(0.6f);
    // Compared exactly: the last update has to set the target itself, not a value that rounding
    // left close to it.
    EXPECT_EQ(o->position(), (Vec3{2, 4, 0}));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tw.IsTweening(o));
}

TEST_F(TweenTest, EasingsHitTheirKnownMidpoints) {
    struct Row {
        Ease ease;
        float mid;
    } rows[] = {{Ease::Linear, 0.5f}, {Ease::OutQuad, 0.75f}, {Ease::InQuad, 0.25f}, {Ease::InOutExpo, 0.5f}};
    // Half-way, OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InQuad gives 0.5 * 0.5 = 0.25. The ends are
    // compared exactly, so an exponential ease may not leave a small remainder at 0 or 1.
    for (auto r : rows) {
        EXPECT_NEAR(Evaluate(r.ease, 0.5f), r.mid, 1e-5);
        EXPECT_EQ(Evaluate(r.ease, 0.f), 0.f);
        EXPECT_EQ(Evaluate(r.ease, 1.f), 1.f);
    }
}

TEST_F(TweenTest, YoyoPulseOnRealTimeRunsWhilePaused) {
    // The button pulse: up to 1.1 in 0.1 s and back, on unscaled time.
    w.SetTimeScale(0);
    bool done = false;
    // The two loops are the way up and the way back, 0.1 s each. At 0.1 s the scale is at its peak
    // and the callback is still due; it runs once both are over, after 0.2 s.
    tw.Scale(o, 1.1f, 0.1f).SetLoops(2, LoopType::Yoyo).SetUpdate(true).OnComplete([&] { done = true; });
    app.RunFor(0.1f);
    EXPECT_NEAR(o->localScale().x, 1.1, 0.01);
    EXPECT_FALSE(done);
    app.RunFor(0.11f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(o->localScale().x, 1.0f);
}

TEST_F(TweenTest, GameTimeTweenStandsStillAtTimeScaleZero) {
    tw.LocalMoveX(o, 5, 1).SetEase(Ease::Linear);
    w.SetTimeScale(0);
    app.RunFor(2);
    EXPECT_FLOAT_EQ(o->localPosition().x, 0);
}

TEST_F(TweenTest, RotateModesAndIncrementalLoops) {
    o->SetLocalRotation(350);
    tw.LocalRotate(o, 10, 0.2f).SetEase(Ease::Linear);
    app.RunFor(0.25f);
    // From 350 to 10 the short way is 20 degrees forward. The stored angle ends at 370 and is not
    // wrapped back to 10.
    EXPECT_NEAR(o->localRotation(), 370, 1e-3) << "Fast takes the short way";

    GameObject* spin = w.CreateObject("spin");
    tw.LocalRotate(spin, 720, 1.f, RotateMode::Beyond360).SetEase(Ease::Linear);
    app.RunFor(0.5f);
    // At 720 degrees per second half a second gives 360, and the tolerance of 12 degrees equals
    // 1/60 s of turning.
    EXPECT_NEAR(spin->localRotation(), 360, 12);

    GameObject* inc = w.CreateObject("inc");
    tw.LocalMoveX(inc, 1, 0.1f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    app.RunFor(0.35f);
    // Each incremental loop starts where the last one ended, so three loops of 1 unit reach 3.
    EXPECT_NEAR(inc->localPosition().x, 3, 1e-4);
}

TEST_F(TweenTest, EndlessLoopRestartsAndKillStopsWithoutCallback) {
    bool done = false;
    tw.LocalMoveY(o, 1, 0.2f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { done = true; });
    app.RunFor(1.05f);
    // Five loops of 0.2 s fill 1.0 s, so the sixth is 0.05 s in and y is near 0.25.
    EXPECT_LT(o->localPosition().y, 0.5f);
    // Kill returns how many tweens it stopped.
    EXPECT_EQ(tw.Kill(o), 1);
    app.RunFrames(1);
    EXPECT_FALSE(done);
    EXPECT_EQ(tw.activeCount(), 0u);
}

TEST_F(TweenTest, DelayAndSpeedBasedDuration) {
    // With SetSpeedBased the 2 is units per second, so 4 units take 2 s. The delay comes first: at
    // 1.5 s the object is half-way at y = 2, and it arrives at 2.5 s.
    tw.LocalMove(o, {0, 4, 0}, 2.f).SetSpeedBased().SetDelay(0.5f).SetEase(Ease::Linear);
    app.RunFor(0.5f);
    EXPECT_NEAR(o->localPosition().y, 0, 0.05);
    app.RunFor(1.0f);
    EXPECT_NEAR(o->localPosition().y, 2, 0.05);
    app.RunFor(1.1f);
    EXPECT_FLOAT_EQ(o->localPosition().y, 4);
}

TEST_F(TweenTest, PolylinePathAtConstantSpeed) {
    const Vec3 pts[] = {{3, 0, 0}, {3, 1, 0}};  // 3 + 1 units from the origin
    // The path is 4 units long and takes 1 s. At 0.5 s the object is 2 units along the first leg;
    // at 0.8 s it has covered 3.2, so it has turned the corner and stands at y = 0.2.
    tw.LocalPath(o, pts, 1.f).SetEase(Ease::Linear).SetOrientToPath();
    app.RunFor(0.5f);
    EXPECT_NEAR(o->localPosition().x, 2, 0.05);
    EXPECT_NEAR(o->localRotation(), -90, 1e-3) << "facing +x";
    app.RunFor(0.3f);
    EXPECT_NEAR(o->localPosition().x, 3, 1e-4);
    EXPECT_NEAR(o->localPosition().y, 0.2, 0.05);
}

TEST_F(TweenTest, FadeDrivesColourTarget) {
    auto* sr = o->AddComponent<SpriteRenderer>("egg");
    tw.Fade(o, sr, 0.f, 1.f).SetEase(Ease::Linear);
    app.RunFor(0.5f);
    EXPECT_NEAR(sr->GetColor().a, 0.5, 0.02);
}

TEST_F(TweenTest, TweensDieWithTheirTarget) {
    bool done = false;
    tw.Move(o, {1, 1, 0}, 1).OnComplete([&] { done = true; });
    // Destroying the target drops the tween without completing it, so the callback does not run
    // even though its time passes.
    w.Destroy(o);
    app.RunFor(2);
    EXPECT_FALSE(done);
    EXPECT_EQ(tw.activeCount(), 0u);
}

TEST_F(TweenTest, CallbackMayStartTheNextLegOfAChain) {
    tw.LocalMoveX(o, 1, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
        tw.LocalMoveY(o, 1, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
            tw.LocalMove(o, {0, 0, 0}, 0.1f).SetEase(Ease::Linear);
        });
    });
    // The first leg ends at 0.1 s and the second is under way. x must stay at 1, so the finished
    // tween no longer writes to it and the new one drives only y.
    app.RunFor(0.16f);
    EXPECT_FLOAT_EQ(o->localPosition().x, 1);
    app.RunFor(0.5f);
    EXPECT_EQ(o->localPosition(), (Vec3{0, 0, 0}));
}

TEST(RandomTest, RangesIncludeBothEndsAndRepeatWithTheSeed) {
    // Both generators share a seed and must make the same calls in the same order; one extra draw
    // from either would put the later comparisons out of step.
    Random a(7), b(7);
    bool lo = false, hi = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.RandomInt(0, 4);
        ASSERT_EQ(v, b.RandomInt(0, 4));
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 4);
        lo |= v == 0;
        hi |= v == 4;
        const float f = a.RandomFloat(-1.f, 1.f);
        ASSERT_EQ(f, b.RandomFloat(-1.f, 1.f));
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
    }
    EXPECT_TRUE(lo && hi);
    EXPECT_EQ(a.RandomInt(3, 3), 3);
    // Bounds given in reverse order are accepted and draw the same value as the ordered pair.
    EXPECT_EQ(Random(1).RandomInt(5, 1), Random(1).RandomInt(1, 5));
}

}  // namespace
