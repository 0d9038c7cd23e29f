/*
 * Drives the input service through a headless app: a test feeds raw pointer, key, pad, stick or
 * focus events, runs one frame, then reads the state a game would see. Fed events wait in a queue
 * and take effect at the next frame, so the order of feeding and stepping is what each test is
 * about. Press and release stay visible for a frame of their own even when both arrive between two
 * frames. Touches, keys and the stick share the focus state, and losing focus resets them
 * together.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "frontends/headless/HeadlessApp.h"

using namespace engine;

namespace {

struct InputTest : ::testing::Test {
    // Members are initialised in declaration order, so app has to come first: w refers to its
    // world, and in is installed into that world.
    HeadlessApp app;
    World& w = app.world();
    Input& in = Input::Install(w);

    // Fed events are applied here. A check made after a feed but before this call still sees the
    // previous frame's state.
    void Frame() { app.RunFrames(1); }
};

TEST_F(InputTest, InstallIsIdempotent) {
    // Installing again returns the Input the world already has, so callers that each install it
    // share one queue and one state.
    EXPECT_EQ(&Input::Install(w), &in);
    EXPECT_EQ(Input::Get(w), &in);
}

TEST_F(InputTest, TouchGoesThroughItsPhasesFrameByFrame) {
    in.FeedPointer(3, TouchPhase::Began, {100, 200});
    EXPECT_EQ(in.touchCount(), 0) << "events wait for the next frame";
    Frame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).id, 3);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{100, 200}));

    Frame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);

    // Two moves before one frame merge into one. The position is the latest, and the delta spans
    // the whole frame: from (100, 200) to (130, 170) gives (30, -30). The start position stays
    // where the touch began.
    in.FeedPointer(3, TouchPhase::Moved, {110, 190});
    in.FeedPointer(3, TouchPhase::Moved, {130, 170});
    Frame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{130, 170}));
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{30, -30}));
    EXPECT_EQ(in.GetTouch(0).startPosition, (Vec2{100, 200}));

    // A frame without events for a held touch turns it back to Stationary and clears the delta, so
    // old movement is not counted twice.
    Frame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vec2{0, 0}));

    in.FeedPointer(3, TouchPhase::Ended, {130, 170});
    Frame();
    // An ended touch stays in the list for one frame so that its phase can be read, and is removed
    // on the next.
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(InputTest, TapBetweenTwoFramesShowsBeganThenEnded) {
    // All three events arrive before a single frame. If they were applied together the press would
    // never be seen, so the end is held over to the following frame, where the touch has its final
    // position (60, 50).
    in.FeedPointer(0, TouchPhase::Began, {50, 50});
    in.FeedPointer(0, TouchPhase::Moved, {55, 50});
    in.FeedPointer(0, TouchPhase::Ended, {60, 50});
    Frame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{60, 50}));
    Frame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(InputTest, SecondTouchIsListedAfterTheFirst) {
    in.FeedPointer(0, TouchPhase::Began, {10, 10});
    Frame();
    // The new touch is fed before the old one ends, and both are applied in the same frame. The
    // ended touch keeps index 0 for that frame and the new one gets index 1. A frame later the new
    // touch moves down to index 0, so an index does not identify a finger across frames, while the
    // id does.
    in.FeedPointer(1, TouchPhase::Began, {20, 20});
    in.FeedPointer(0, TouchPhase::Ended, {10, 10});
    Frame();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.GetTouch(1).id, 1);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).id, 1);
}

TEST_F(InputTest, MouseActsAsOneFingerUnlessATouchIsDown) {
    // Motion without the button is no touch, but it is remembered.
    in.FeedPointer(Input::kMouseId, TouchPhase::Moved, {300, 400});
    Frame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(in.mousePosition(), (Vec2{300, 400}));

    // A press and a move in one frame make one touch, already at the moved position (310, 420).
    in.FeedPointer(Input::kMouseId, TouchPhase::Began, {300, 400});
    in.FeedPointer(Input::kMouseId, TouchPhase::Moved, {310, 420});
    Frame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).id, Input::kMouseId);
    EXPECT_EQ(in.GetTouch(0).position, (Vec2{310, 420}));
    in.FeedPointer(Input::kMouseId, TouchPhase::Ended, {310, 420});
    // The first frame reports the end and the second drops the touch, which leaves the list empty
    // for the next part.
    Frame();
    Frame();
    EXPECT_EQ(in.touchCount(), 0);

    // A real touch is down: the mouse press and everything up to its release are ignored.
    in.FeedPointer(5, TouchPhase::Began, {100, 100});
    Frame();
    in.FeedPointer(Input::kMouseId, TouchPhase::Began, {200, 200});
    in.FeedPointer(Input::kMouseId, TouchPhase::Moved, {220, 200});
    Frame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).id, 5);
    // The release belongs to a press that was ignored, so it must neither add a touch nor end the
    // finger's. Touch 5 stays Stationary throughout.
    in.FeedPointer(Input::kMouseId, TouchPhase::Ended, {220, 200});
    Frame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);

    // Once the touch is gone the mouse works again.
    in.FeedPointer(5, TouchPhase::Ended, {100, 100});
    Frame();
    Frame();
    in.FeedPointer(Input::kMouseId, TouchPhase::Began, {1, 2});
    Frame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).id, Input::kMouseId);
}

TEST_F(InputTest, KeyDownIsOneFrameAndHeldUntilUp) {
    in.FeedKey(Key::Space, true);
    Frame();
    EXPECT_TRUE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));
    EXPECT_FALSE(in.GetKeyDown(Key::P));

    // The key is already held, so a second down event must not count as a new press: GetKeyDown
    // stays false while GetKey stays true.
    in.FeedKey(Key::Space, true);  // key repeat from the system
    Frame();
    EXPECT_FALSE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));

    in.FeedKey(Key::Space, false);
    Frame();
    EXPECT_TRUE(in.GetKeyUp(Key::Space));
    EXPECT_FALSE(in.GetKey(Key::Space));
    Frame();
    EXPECT_FALSE(in.GetKeyUp(Key::Space));
}

TEST_F(InputTest, KeyTappedBetweenFramesIsDownThenUp) {
    // As with a quick tap, the release is held over: the first frame shows the key going down, the
    // second shows it going up.
    in.FeedKey(Key::Escape, true);
    in.FeedKey(Key::Escape, false);
    Frame();
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    EXPECT_FALSE(in.GetKeyUp(Key::Escape));
    Frame();
    EXPECT_FALSE(in.GetKeyDown(Key::Escape));
    EXPECT_TRUE(in.GetKeyUp(Key::Escape));
    EXPECT_FALSE(in.GetKey(Key::Escape));
}

TEST_F(InputTest, LosingFocusFlagsOneFrameCancelsTouchesAndReleasesKeys) {
    in.FeedPointer(0, TouchPhase::Began, {10, 10});
    in.FeedKey(Key::Left, true);
    Frame();
    // Neither the finger nor the key is released here. The loss of focus itself has to cancel the
    // touch and let go of the key, or both would stay held if their release events never came.
    in.FeedFocus(false);
    Frame();
    EXPECT_TRUE(in.FocusLostThisFrame());
    EXPECT_FALSE(in.hasFocus());
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(in.GetKeyUp(Key::Left));
    EXPECT_FALSE(in.GetKey(Key::Left));
    // The lifted finger's own end event finds nothing to end.
    in.FeedPointer(0, TouchPhase::Ended, {10, 10});
    in.FeedFocus(true);
    Frame();
    EXPECT_FALSE(in.FocusLostThisFrame());
    EXPECT_TRUE(in.hasFocus());
    EXPECT_EQ(in.touchCount(), 0);
}

// A pad button sets its own key and the key it stands for, and releasing it clears both. PadB and
// PadStart share Escape, so each button is released before the next is pressed; otherwise Escape
// would still be held and GetKeyDown would not fire again.
TEST_F(InputTest, ControllerButtonsPressTheKeysTheyStandFor) {
    struct Case {
        Key pad, key;
    };
    for (const Case c :
         {Case{Key::PadUp, Key::Up}, Case{Key::PadDown, Key::Down}, Case{Key::PadLeft, Key::Left},
          Case{Key::PadRight, Key::Right}, Case{Key::PadA, Key::Enter}, Case{Key::PadB, Key::Escape},
          Case{Key::PadStart, Key::Escape}}) {
        SCOPED_TRACE(static_cast<int>(c.pad));
        in.FeedPad(c.pad, true);
        Frame();
        EXPECT_TRUE(in.GetKeyDown(c.pad));
        EXPECT_TRUE(in.GetKeyDown(c.key));
        in.FeedPad(c.pad, false);
        Frame();
        EXPECT_FALSE(in.GetKey(c.pad));
        EXPECT_FALSE(in.GetKey(c.key));
    }
    in.FeedPad(Key::PadX, true);  // stands for no key
    Frame();
    EXPECT_TRUE(in.GetKey(Key::PadX));
    // FeedPad ignores keys that are not pad buttons, even Enter, which PadA can press indirectly.
    in.FeedPad(Key::Enter, true);  // not a controller button
    Frame();
    EXPECT_FALSE(in.GetKey(Key::Enter));
}

TEST_F(InputTest, TheStickIsClampedAndCentredWhenFocusIsLost) {
    // Each axis is clamped to -1..1 separately: y goes from -2 to -1 while x keeps 0.5. Scaling
    // the vector to length 1 would have changed x as well.
    in.FeedStick({0.5f, -2.f});
    EXPECT_EQ(in.stick(), (Vec2{0, 0})) << "applied at the next frame";
    Frame();
    EXPECT_EQ(in.stick(), (Vec2{0.5f, -1.f}));
    Frame();
    EXPECT_EQ(in.stick(), (Vec2{0.5f, -1.f})) << "it stays until it moves";
    // No stick event arrives after this, so without the reset the last tilt would go on steering.
    in.FeedFocus(false);
    Frame();
    EXPECT_EQ(in.stick(), (Vec2{0, 0}));
}

TEST_F(InputTest, WindowPositionsAreConvertedThroughTheCamera) {
    Camera::Of(w).SetWindowSize(1920, 1080);  // canvas scaled by 0.84375, bars of 656.25 px at the sides
    // The window point has the side bar taken off and is divided by the scale: x = (960 - 656.25)
    // / 0.84375 = 360 and y = 540 / 0.84375 = 640. The second touch sits at the inner edge of the
    // left bar, which is canvas x 0.
    in.FeedPointerWindow(0, TouchPhase::Began, {960, 540});
    in.FeedPointerWindow(1, TouchPhase::Began, {656.25f, 0});
    Frame();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_NEAR(in.GetTouch(0).position.x, 360, 1e-3);
    EXPECT_NEAR(in.GetTouch(0).position.y, 640, 1e-3);
    EXPECT_NEAR(in.GetTouch(1).position.x, 0, 1e-3);
    EXPECT_NEAR(in.GetTouch(1).position.y, 0, 1e-3);
}

TEST_F(InputTest, GetTouchOutOfRangeReturnsACancelledTouch) {
    // With no touches even index 0 is out of range. Callers get a Canceled touch to read instead
    // of an access outside the list.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(in.GetTouch(-1).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, TouchesWorkAtTimeScaleZero) {
    // Input has to keep working while game time stands still, for instance to leave a paused
    // state.
    w.SetTimeScale(0);
    in.FeedPointer(0, TouchPhase::Began, {10, 10});
    Frame();
    EXPECT_EQ(in.touchCount(), 1);
}

}  // namespace
