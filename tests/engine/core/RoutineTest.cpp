/*
 * Runs coroutines owned by a component and advances a headless app by seconds or frames to see
 * when each one resumes. A routine runs at once up to its first wait, and after that the world's
 * scheduler resumes it as the app runs. The script leaves its traces in steps and stamps, which
 * the tests compare with the expected timing. Game time, real time, conditions and nested routines
 * are covered, along with the ways in which a routine ends early.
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

class Script final : public Component {
  public:
    std::vector<std::string> steps;
    bool flag = false;
    std::vector<double> stamps;

    // The wait follows each push, the last one included, so Blink(2) lasts 0.6 s although its
    // second entry comes at 0.3 s.
    Routine Blink(int n) {
        for (int i = 0; i < n; ++i) {
            steps.push_back("blink");
            co_await WaitSeconds(0.3f);
        }
    }
    Routine Scene() {
        steps.push_back("start");
        co_await WaitSeconds(1.0f);
        steps.push_back("after 1s");
        // Scene stays suspended until the whole of Blink has finished, including its closing wait.
        co_await Blink(2);
        steps.push_back("after blink");
        co_await WaitUntil([this] { return flag; });
        steps.push_back("flag");
        co_await NextFrame();
        steps.push_back("next frame");
    }
    Routine Ticks(int n, float dt) {
        for (int i = 0; i < n; ++i) {
            // A new wait begins at each wake-up, so any lateness that was not carried over would
            // add up along the chain.
            co_await WaitSeconds(dt);
            stamps.push_back(world().time());
        }
    }
    Routine Real() {
        co_await WaitRealtime(0.5f);
        steps.push_back("real");
    }
    Routine Forever() {
        for (;;) {
            steps.push_back("tick");
            co_await NextFrame();
        }
    }
    Routine SelfDisable() {
        steps.push_back("before");
        gameObject().SetActive(false);
        steps.push_back("same step goes on");
        co_await NextFrame();
        // Not reached: the owner was deactivated earlier in the routine, so the wait above does
        // not resume.
        steps.push_back("never");
    }
};

struct RoutineTest : ::testing::Test {
    HeadlessApp app;
    World& w = app.world();
    GameObject* o = w.CreateObject("o");
    Script* s = o->AddComponent<Script>();
};

TEST_F(RoutineTest, ScriptedSequenceWithNestedRoutineAndConditions) {
    s->StartRoutine(s->Scene());
    EXPECT_EQ(s->steps, (std::vector<std::string>{"start"})) << "runs at once up to the first wait";
    app.RunFor(0.95f);
    EXPECT_EQ(s->steps.size(), 1u);
    app.RunFor(0.1f);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"start", "after 1s", "blink"}));
    // Brings the total to 1.75 s. The blinks start at 1.0 s and take 0.6 s, so the nested routine
    // ended at about 1.6 s and Scene has moved on to its condition.
    app.RunFor(0.7f);
    EXPECT_EQ(s->steps.back(), "after blink");
    app.RunFor(2);
    EXPECT_EQ(s->steps.back(), "after blink") << "waits for the condition";
    s->flag = true;
    app.RunFrames(1);
    EXPECT_EQ(s->steps.back(), "flag");
    app.RunFrames(1);
    EXPECT_EQ(s->steps.back(), "next frame");
    EXPECT_EQ(w.scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZeroRealtimeWaitsDoNot) {
    s->StartRoutine(s->Ticks(1, 0.5f));
    s->StartRoutine(s->Real());
    // At scale zero the 0.5 s game-time wait makes no progress during the second that follows,
    // while the real-time wait of the same length runs out.
    w.SetTimeScale(0);
    app.RunFor(1);
    EXPECT_TRUE(s->stamps.empty());
    EXPECT_EQ(s->steps, (std::vector<std::string>{"real"}));
    w.SetTimeScale(1);
    app.RunFor(0.6f);
    EXPECT_EQ(s->stamps.size(), 1u);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndStartOnInactiveIsRefused) {
    s->StartRoutine(s->Forever());
    app.RunFrames(2);
    const size_t before = s->steps.size();
    o->SetActive(false);
    app.RunFrames(3);
    EXPECT_EQ(s->steps.size(), before);
    // The id returned for a refused start converts to false, which is how a caller can tell.
    EXPECT_FALSE(s->StartRoutine(s->Forever()));
    o->SetActive(true);
    app.RunFrames(2);
    EXPECT_EQ(s->steps.size(), before) << "reactivation does not resume stopped routines";
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnerFinishesItsStepThenStops) {
    s->StartRoutine(s->SelfDisable());
    app.RunFrames(3);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"before", "same step goes on"}));
    // A count of zero shows that the stopped routine was removed from the scheduler, not just left
    // suspended.
    EXPECT_EQ(w.scheduler().routineCount(), 0u);
}

TEST_F(RoutineTest, StopOneRoutineLeavesOthers) {
    RoutineId a = s->StartRoutine(s->Forever());
    s->StartRoutine(s->Ticks(3, 0.1f));
    s->StopRoutine(a);
    EXPECT_FALSE(s->IsRunning(a));
    app.RunFor(0.5f);
    EXPECT_EQ(s->stamps.size(), 3u);
    // The single tick was written inside StartRoutine, before the stop; the half second that
    // follows adds no more.
    EXPECT_EQ(s->steps, (std::vector<std::string>{"tick"}));
}

// A chain of waits adds up to the same game time at 30, 60 and 144 frames per second.
TEST(RoutineFrameRate, ChainedWaitsDoNotDependOnTheFrameRate) {
    for (float fps : {30.f, 60.f, 144.f}) {
        HeadlessApp app(HeadlessOptions{1.f / fps, 1});
        auto* s = app.world().CreateObject("o")->AddComponent<Script>();
        s->StartRoutine(s->Ticks(100, 0.07f));
        // A hundred waits of 0.07 s make 7.0 s, which leaves 0.2 s to spare. If each wait were
        // rounded up to whole frames, at 30 frames per second it would take three frames, or 0.1
        // s, and the chain would need 10 s.
        app.RunFor(7.2f);
        ASSERT_EQ(s->stamps.size(), 100u) << fps;
        // Each wake-up is late by less than one frame, and the lateness never accumulates.
        EXPECT_NEAR(s->stamps.back(), 7.0, 1.0 / fps + 1e-4) << fps;
    }
}

TEST(RoutinePool, SteadyRoutinesReuseFrames) {
    HeadlessApp app;
    auto* s = app.world().CreateObject("o")->AddComponent<Script>();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50; ++i) s->StartRoutine(s->Ticks(1, 0.01f));
        app.RunFrames(2);
    }
    EXPECT_EQ(app.world().scheduler().routineCount(), 0u);
    // Three rounds of 50 routines with one stamp each give 150.
    EXPECT_EQ(s->stamps.size(), 150u);
}

}  // namespace
