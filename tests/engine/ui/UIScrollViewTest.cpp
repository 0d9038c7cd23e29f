/*
 * Checks how a scroll view shares pointer input with the buttons in and behind it, and how far its
 * content may move. Tests feed a press, move or wheel step, run a frame so the input takes effect,
 * then read the content's offset or a click count. Offsets are canvas pixels: y is 0 at the top of
 * the content and grows to 2000 - 800 = 1200 at its end. SetUp builds the column and one button at
 * the viewport's centre, which the tests share.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using engine::testing::UIFixture;

namespace {

// A 600 x 800 viewport in the middle of the canvas (top edge at canvas y 240) over a 600 x 2000
// content column hanging from the viewport's top.
struct UIScrollViewTest : UIFixture {
    GameObject* view = Rect(root, "Scroll", {360, 640}, {600, 800});
    GameObject* content = nullptr;
    ScrollView* scroll = nullptr;
    int clicks = 0;
    Button* button = nullptr;

    void SetUp() override {
        content = w.CreateObject("Content", view);
        auto* rt = content->AddComponent<RectTransform>(Vec2{600, 2000}, Vec2{0.5f, 1}, Vec2{0.5f, 1});
        rt->SetAnchoredPosition({0, 0});
        scroll = view->AddComponent<ScrollView>(content);
        // The content must be placed first: the button is positioned by canvas point, not relative
        // to its parent. It covers y 590 to 690.
        button = MakeButton(content, "Level1", {360, 640}, {100, 100}, &clicks);
    }
    float scrolled() const { return scroll->contentPosition().y; }
    // Canvas y of an object.
    static float CanvasY(const GameObject* o) { return Camera::WorldToScreen(o->position()).y; }
};

TEST_F(UIScrollViewTest, DragScrollsTheContentInsteadOfClicking) {
    Press({360, 640});
    EXPECT_TRUE(button->pressed());
    MoveTo({360, 630});  // within the 10 px slop: still a press
    EXPECT_TRUE(button->pressed());
    EXPECT_FLOAT_EQ(scrolled(), 0);
    // The offset counts from the press at 640, not from where the slop was passed: 640 - 600 = 40,
    // not 30.
    MoveTo({360, 600});
    EXPECT_FALSE(button->pressed()) << "a drag releases the button";
    EXPECT_TRUE(scroll->dragging());
    EXPECT_NEAR(scrolled(), 40, 1e-3) << "the content follows the finger from where it was pressed";
    Release({360, 600});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UIScrollViewTest, SmallWobbleStillClicks) {
    Press({360, 640});
    // 6 across and 8 up is a straight distance of 10, still a press.
    MoveTo({366, 632});
    Release({366, 632});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(scrolled(), 0);
}

TEST_F(UIScrollViewTest, ContentStaysWithinItsLimits) {
    // Pulling down at the top does nothing.
    Press({360, 400});
    MoveTo({360, 700});
    EXPECT_NEAR(scrolled(), 0, 1e-3);
    // Far up stops at the bottom edge: 2000 - 800.
    MoveTo({360, -3000});
    EXPECT_NEAR(scrolled(), 1200, 1e-3);
    // Normalized y runs the other way from the offset: 1 is the top of the content, 0 its end.
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4);
    Release({360, -3000});
    // Gives any speed left from the drag time to act; the glide must not carry the content past
    // its end.
    app.RunFrames(30);
    EXPECT_NEAR(scrolled(), 1200, 1e-3);
    // Sideways is not enabled.
    Press({360, 640});
    MoveTo({100, 640});
    EXPECT_NEAR(scroll->contentPosition().x, 0, 1e-4);
    Release({100, 640});
}

TEST_F(UIScrollViewTest, HorizontalScrollMovesSideways) {
    scroll->horizontal = true;
    scroll->vertical = false;
    RectTransform::Of(*content).SetSize({1500, 800});
    // Pivot and anchor move to the left edge before the position is zeroed, because the anchored
    // position counts from them. With 1500 px of content in a 600 px view, x then runs from 0 down
    // to -900.
    RectTransform::Of(*content).SetPivot({0, 1});
    RectTransform::Of(*content).SetAnchor({0, 1});
    RectTransform::Of(*content).SetAnchoredPosition({0, 0});
    scroll->SetContentPosition({0, 0});
    Press({500, 640});
    // 200 px left and 60 px down: the vertical part is dropped because that axis is off.
    MoveTo({300, 700});
    EXPECT_NEAR(scroll->contentPosition().x, -200, 1e-3);
    EXPECT_NEAR(scroll->contentPosition().y, 0, 1e-3);
    MoveTo({2000, 700});
    EXPECT_NEAR(scroll->contentPosition().x, 0, 1e-3);
    Release({2000, 700});
}

TEST_F(UIScrollViewTest, ReleasedDragGlidesOnRealTimeAndSlowsToAStop) {
    // With game time stopped, the glide can only advance on real time.
    w.SetTimeScale(0);
    Press({360, 900});
    // One move per frame, 30 px each, gives the view a steady speed to measure. The release comes
    // at the last point, 720, so it adds no movement of its own.
    for (int i = 1; i <= 6; ++i) MoveTo({360, 900.f - 30.f * i});
    Release({360, 720});
    const float atRelease = scrolled();
    EXPECT_GT(scroll->velocity().y, 0);
    app.RunFrames(5);
    const float after5 = scrolled();
    EXPECT_GT(after5, atRelease) << "the content glides on after the finger lifts";
    app.RunFor(10);
    // Exact on purpose: the speed has to end at zero, not just shrink towards it, or the content
    // would keep creeping.
    EXPECT_EQ(scroll->velocity().y, 0);
    const float rest = scrolled();
    app.RunFrames(10);
    EXPECT_EQ(scrolled(), rest);
    EXPECT_LE(rest, 1200.f);
}

TEST_F(UIScrollViewTest, DisabledScrollViewDoesNotDragAndLetsTheButtonClick) {
    scroll->SetEnabled(false);
    Press({360, 640});
    // 560 is above the button's top edge at 590, so the release misses it.
    MoveTo({360, 560});
    Release({360, 560});
    EXPECT_EQ(clicks, 0) << "released off the button";
    EXPECT_FLOAT_EQ(scrolled(), 0);
    Press({360, 640});
    // 20 px is beyond the slop, but with the view disabled no drag takes the press away, and
    // coming back over the button still clicks.
    MoveTo({360, 660});
    MoveTo({360, 640});
    Release({360, 640});
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(scrolled(), 0);
}

TEST_F(UIScrollViewTest, ScrollToCentresANodeWithinTheLimits) {
    GameObject* mid = Rect(content, "Level9", {360, 240 + 1000}, {100, 100});
    GameObject* last = Rect(content, "Level20", {360, 240 + 1950}, {100, 100});
    // The node lies 1000 px down the content, so centring it in the 800 px view needs 1000 - 400 =
    // 600.
    scroll->ScrollTo(*mid);
    EXPECT_NEAR(CanvasY(mid), 640, 1e-2);
    EXPECT_NEAR(scrolled(), 600, 1e-2);
    // Centring would need 1950 - 400 = 1550, which is cut to 1200.
    scroll->ScrollTo(*last);
    EXPECT_NEAR(scrolled(), 1200, 1e-2) << "the end of the content stays on the viewport's edge";
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(scrolled(), 0, 1e-2);
    scroll->SetContentPosition({0, 300});
    EXPECT_NEAR(scrolled(), 300, 1e-3);
    scroll->SetContentPosition({0, -50});
    EXPECT_NEAR(scrolled(), 0, 1e-3);
}

TEST_F(UIScrollViewTest, ContentOutsideTheViewportIsCutOff) {
    // A button of the content lies just below the viewport, over a button behind the scroll view.
    int hidden = 0, behind = 0;
    Button* back = MakeButton(root, "Behind", {360, 1100}, {100, 100}, &behind);
    // Later siblings lie on top, so the button has to go first to end up behind the view.
    back->gameObject().SetAsFirstSibling();
    MakeButton(content, "Level8", {360, 1100}, {100, 100}, &hidden);
    Tap({360, 1100});
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(behind, 1);
    // Scrolled into view it takes the press.
    scroll->SetContentPosition({0, 200});
    Tap({360, 900});
    EXPECT_EQ(hidden, 1);
}

TEST_F(UIScrollViewTest, EmptyPartOfTheViewportStillTakesPresses) {
    int behind = 0;
    Button* back = MakeButton(root, "Behind", {360, 300}, {100, 100}, &behind);
    back->gameObject().SetAsFirstSibling();
    Tap({360, 300});
    EXPECT_EQ(behind, 0);
    // With this off, a press that hits nothing in the content passes to what lies behind.
    scroll->catchesPresses = false;
    Tap({360, 300});
    EXPECT_EQ(behind, 1);
}

TEST_F(UIScrollViewTest, TheWheelOverTheViewScrollsItButNotThroughAPanelAbove) {
    auto wheel = [&](Vec2 mouse, float notches) {
        in.FeedPointer(Input::kMouseId, TouchPhase::Moved, mouse);  // a mouse moving, no button down
        in.FeedWheel(notches);
        app.RunFrames(1);
    };
    // One notch is 120 px, and a negative one moves down the content: -2 gives 240.
    wheel({360, 640}, -2);  // towards the user: on down the content
    EXPECT_NEAR(scrolled(), 240, 1e-3);
    wheel({360, 640}, 1);
    EXPECT_NEAR(scrolled(), 120, 1e-3);
    wheel({360, 640}, 5);
    EXPECT_NEAR(scrolled(), 0, 1e-3) << "kept within the limits";
    wheel({360, 100}, -1);
    EXPECT_NEAR(scrolled(), 0, 1e-3) << "the mouse is above the viewport";
    // A panel drawn over the view takes the wheel away from it.
    Picture(root, "Dialog", {360, 640}, {300, 300});
    wheel({360, 640}, -1);
    EXPECT_NEAR(scrolled(), 0, 1e-3);
    // Still inside the viewport but below the panel, which ends at y 790.
    wheel({360, 950}, -1);
    EXPECT_NEAR(scrolled(), 120, 1e-3);
}

}  // namespace
