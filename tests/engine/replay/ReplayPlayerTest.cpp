// Recording and playing back a world's input: a person's touches, keys, focus
// and controller input at uneven frame times come back frame for frame, live
// input during playback is left out, and a world that goes another way is
// caught at the first check that differs.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"

using namespace engine;

namespace {

// Writes down what the game would read of the input each frame, and lets the random generator
// follow it (a press draws numbers).
class InputEcho final : public Component {
  public:
    std::vector<std::string>* log = nullptr;
    int extraDrawAtFrame = -1;

    void Update() override {
        const Input& in = *Input::Get(world());
        std::string line =
            std::to_string(world().frameCount()) + " dt " + std::to_string(world().unscaledDeltaTime());
        for (const Touch& t : in.touches())
            line += " t" + std::to_string(t.id) + ":" + std::to_string(static_cast<int>(t.phase)) + "@" +
                    std::to_string(t.position.x) + "," + std::to_string(t.position.y);
        for (int k = 0; k < kKeyCount; ++k)
            if (in.GetKeyDown(static_cast<Key>(k))) line += " k" + std::to_string(k);
        if (in.FocusLostThisFrame()) line += " unfocused";
        if (in.wheelDelta() != 0) line += " wheel " + std::to_string(in.wheelDelta());
        line += " stick " + std::to_string(in.stick().x) + "," + std::to_string(in.stick().y);
        if (!in.touches().empty() && in.touches()[0].phase == TouchPhase::Began)
            line += " r" + std::to_string(world().RandomInt(0, 1000));
        if (static_cast<int>(world().frameCount()) == extraDrawAtFrame) world().RandomInt(0, 9);
        log->push_back(line);
    }
};

struct Rig {
    World world{17};
    Input& input = Input::Install(world);
    std::vector<std::string> log;
    InputEcho* echo;
    Rig() {
        echo = world.CreateObject("Echo")->AddComponent<InputEcho>();
        echo->log = &log;
    }
};

// A person's play: a drag with the mouse, a second finger, keys (one tapped between two frames),
// the window losing focus while a finger is down, a controller's stick and button, all at uneven
// frame times.
void PersonPlays(Rig& r, const std::function<void(float)>& step) {
    Input& in = r.input;
    for (int f = 0; f < 240; ++f) {
        const float t = static_cast<float>(f);
        if (f == 5) in.FeedPointer(Input::kMouseId, TouchPhase::Began, {300.4f, 1100.2f});
        if (f > 5 && f < 80)
            in.FeedPointer(Input::kMouseId, TouchPhase::Moved, {300.4f + 3.3f * t, 1100.2f - t});
        if (f == 80) in.FeedPointer(Input::kMouseId, TouchPhase::Ended, {560, 1020});
        if (f == 30) in.FeedKey(Key::Space, true);
        if (f == 31) in.FeedKey(Key::Space, false);
        if (f == 50) {
            in.FeedKey(Key::P, true);
            in.FeedKey(Key::P, false);
        }
        if (f == 100) in.FeedPointer(2, TouchPhase::Began, {100, 200});
        if (f == 110) in.FeedFocus(false);
        if (f == 130) in.FeedFocus(true);
        if (f >= 140 && f < 200) in.FeedStick({(t - 170.f) / 30.f, 0.3f});
        if (f == 160) in.FeedPad(Key::PadA, true);
        if (f == 170) in.FeedWheel(3);
        if (f == 161) in.FeedPad(Key::PadA, false);
        if (f == 150) in.FeedPointerWindow(3, TouchPhase::Began, {10, 10});
        step(f % 7 == 0 ? 0.033f : 1.f / 60 + 0.0001f * static_cast<float>(f % 5));
    }
}

ReplayFile Record(Rig& r, int checkEvery = ReplayRecorder::kCheckEvery) {
    ReplayRecorder recorder(ReplayCheck, checkEvery);
    r.input.SetTape(&recorder);
    PersonPlays(r, [&](float dt) { r.world.Step(dt); });
    r.input.SetTape(nullptr);
    return ReplayFile::Parse(recorder.Compose({{"seed", 17}}, {}), "person");
}

TEST(ReplayPlayerTest, APersonsInputPlaysBackFrameForFrame) {
    std::vector<std::string> recorded;
    ReplayFile file;
    {
        Rig live;
        file = Record(live);
        recorded = live.log;
    }
    Rig again;
    ReplayPlayer player(std::move(file));
    EXPECT_EQ(player.frameCount(), 240u);
    // Live input during playback is not the recording's: it is left out.
    int steps = 0;
    while (!player.finished()) {
        again.input.FeedPointer(7, TouchPhase::Began, {1, 1});
        again.input.FeedKey(Key::Escape, true);
        ASSERT_TRUE(player.Step(again.world));
        ++steps;
    }
    EXPECT_FALSE(player.Step(again.world)) << "nothing is left to play";
    EXPECT_EQ(steps, 240);
    EXPECT_EQ(player.offFrame(), -1);
    ASSERT_EQ(again.log.size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i) ASSERT_EQ(again.log[i], recorded[i]) << "frame " << i;
    EXPECT_EQ(again.input.tape(), nullptr) << "the player leaves the input as it found it";
}

// A frame of more events than a replay keeps: the recorder keeps the first 64 and the game sees
// just those, so that the file reads back and plays the same.
TEST(ReplayPlayerTest, TheRecorderKeepsAtMostTheEventsAFileMayHold) {
    World world{3};
    ReplayRecorder recorder;
    for (const size_t n : {size_t{0}, size_t{64}, size_t{65}, size_t{1000}}) {
        std::vector<InputEvent> events(n);
        for (size_t i = 0; i < n; ++i) {
            events[i].kind = InputKind::Key;
            events[i].key = Key::Space;
            events[i].down = i % 2 == 0;
        }
        recorder.OnFrameInput(world, events);
        EXPECT_EQ(events.size(), std::min(n, kMaxEventsPerFrame)) << n;
    }
    const ReplayFile back = ReplayFile::Parse(recorder.Compose({}, {{"frames", recorder.frames()}}), "many");
    ASSERT_EQ(back.frames.frameCount(), 4u);
    for (size_t f = 0; f < 4; ++f) EXPECT_LE(back.frames.EventsOf(f).size(), kMaxEventsPerFrame);
    EXPECT_EQ(back.frames.EventsOf(3).size(), kMaxEventsPerFrame);
}

// The trailer keeps the run's game time: frames that go on more than a second past it are not
// played (a small file of endless idle frames costs nothing), those within it all are.
TEST(ReplayPlayerTest, FramesPastTheRecordedGameTimeAreRefused) {
    double recordedSeconds = 0;
    {
        Rig live;
        ReplayRecorder recorder(ReplayCheck);
        live.input.SetTape(&recorder);
        PersonPlays(live, [&](float dt) { live.world.Step(dt); });
        live.input.SetTape(nullptr);
        recordedSeconds = live.world.time();
        const struct {
            double trailerSeconds;
            bool plays;
        } cases[] = {
            {recordedSeconds, true}, {recordedSeconds - 0.9, true}, {recordedSeconds - 2, false}, {0, false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.trailerSeconds);
            ReplayPlayer player(ReplayFile::Parse(
                recorder.Compose({}, {{"frames", recorder.frames()}, {"gameSeconds", c.trailerSeconds}}),
                "timed"));
            Rig again;
            int steps = 0;
            while (player.Step(again.world)) ++steps;
            EXPECT_EQ(steps == 240, c.plays) << steps;
            EXPECT_EQ(player.refusal().empty(), c.plays) << player.refusal();
            if (!c.plays) {
                EXPECT_LE(again.world.time(), c.trailerSeconds + 1.1);
            }
        }
        const std::string bad = [&] {
            try {
                ReplayFile::Parse(recorder.Compose({}, {{"gameSeconds", -1}}), "timed");
            } catch (const ReplayError& e) {
                return std::string(e.what());
            }
            return std::string("accepted");
        }();
        EXPECT_NE(bad.find("its trailer's \"gameSeconds\" must be"), std::string::npos) << bad;
    }
}

TEST(ReplayPlayerTest, AWorldThatGoesAnotherWayIsCaughtAtTheNextCheck) {
    ReplayFile file;
    {
        Rig live;
        file = Record(live, 10);
    }
    Rig other;
    other.echo->extraDrawAtFrame = 93;  // the game changed: one more random number there
    ReplayPlayer player(std::move(file));
    while (player.Step(other.world)) {
        if (player.frame() <= 93) {
            EXPECT_EQ(player.offFrame(), -1) << player.frame();
        }
    }
    EXPECT_EQ(player.offFrame(), 100);
}

}  // namespace
