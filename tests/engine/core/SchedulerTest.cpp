/*
 * Schedules component methods by name, once or repeatedly, then advances a headless app and counts
 * the calls. The Ticker binds each name to a lambda in Awake, which must happen before Invoke can
 * refer to it. Timed calls follow the world's game time, so the time scale stretches them, and
 * they belong to their component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "frontends/headless/HeadlessApp.h"

using namespace engine;

namespace {

class Ticker final : public Component {
  public:
    int moves = 0;
    int once = 0;
    std::vector<double> times;
    void Awake() override {
        DefineMethod("Move", [this] {
            ++moves;
            // Records the event's own time, which can differ between two calls made in the same
            // frame.
            times.push_back(world().eventTime());
        });
        DefineMethod("Once", [this] { ++once; });
    }
};

struct SchedulerTest : ::testing::Test {
    HeadlessApp app;
    World& w = app.world();
    GameObject* o = w.CreateObject("o");
    Ticker* t = o->AddComponent<Ticker>();
};

TEST_F(SchedulerTest, InvokeRunsOnceAfterItsDelayInGameTime) {
    t->Invoke("Once", 0.5f);
    EXPECT_TRUE(t->IsInvoking("Once"));
    app.RunFor(0.45f);
    EXPECT_EQ(t->once, 0);
    app.RunFor(0.1f);
    EXPECT_EQ(t->once, 1);
    EXPECT_FALSE(t->IsInvoking("Once"));
    app.RunFor(1);
    EXPECT_EQ(t->once, 1);
}

TEST_F(SchedulerTest, RepeatingCallsCatchUpWhenFramesAreLongerThanTheRate) {
    t->InvokeRepeating("Move", 0, 0.02f);
    // A frame of about 0.033 s is longer than the 0.02 s rate, so some frames must make two calls.
    // The even gaps checked below hold only if each call sees its scheduled time and not the
    // frame's.
    app.SetFrameTime(1.f / 30.f);
    app.RunFor(1.0f);
    // 0, 0.02, ..., 1.0: 51 calls whatever the frame rate.
    EXPECT_NEAR(t->moves, 51, 1);
    for (size_t i = 1; i < t->times.size(); ++i) EXPECT_NEAR(t->times[i] - t->times[i - 1], 0.02, 1e-6);
}

TEST_F(SchedulerTest, CancelStopsOnlyTheNamedCall) {
    t->InvokeRepeating("Move", 0.1f, 0.1f);
    t->Invoke("Once", 0.3f);
    t->CancelInvoke("Move");
    app.RunFor(0.5f);
    EXPECT_EQ(t->moves, 0);
    EXPECT_EQ(t->once, 1);
}

TEST_F(SchedulerTest, TimedCallsGoOnWhileInactiveAndEndWithTheComponent) {
    t->InvokeRepeating("Move", 0, 0.1f);
    o->SetActive(false);
    app.RunFor(0.55f);
    // Calls fall at 0, 0.1, 0.2, 0.3, 0.4 and 0.5 s, six in all, although the object is inactive.
    EXPECT_EQ(t->moves, 6);
    w.Destroy(o);
    app.RunFrames(1);
    app.RunFor(1);  // would crash or count if the call outlived its owner
    EXPECT_EQ(w.scheduler().timedCallCount(), 0u);
}

TEST_F(SchedulerTest, TimeScaleStretchesGameTimeButNotRealTime) {
    w.SetTimeScale(0.4f);
    t->Invoke("Once", 1.0f);
    // 2.4 s of real time at scale 0.4 is 0.96 s of game time, just short of the delay; 2.6 s makes
    // 1.04 s, just past it.
    app.RunFor(2.4f);
    EXPECT_EQ(t->once, 0);
    app.RunFor(0.2f);
    EXPECT_EQ(t->once, 1);
    EXPECT_NEAR(w.time(), 2.6 * 0.4, 0.02);
    EXPECT_NEAR(w.unscaledTime(), 2.6, 0.02);
}

TEST_F(SchedulerTest, LongStallIsCappedToMaximumDeltaTime) {
    w.Step(5.0f);
    EXPECT_FLOAT_EQ(w.unscaledDeltaTime(), w.maximumDeltaTime);
}

}  // namespace
