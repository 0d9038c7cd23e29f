/*
 * Checks which widget gets a pointer press when several overlap, nest, turn off or change while in
 * use. Tests build buttons and pictures under the fixture's root, feed pointer input through Tap,
 * Press, MoveTo and Release, then compare click counters or a PointerLog. Counters and logs add up
 * over a test unless cleared, so a later expectation includes the earlier taps. Positions and
 * sizes are in canvas units, for nested widgets too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/PointerEventData.h"

using namespace engine;
using engine::testing::PointerLog;
using engine::testing::UIFixture;

namespace {

using UIRoutingTest = UIFixture;

// The first button spans 260 to 460 in x and 540 to 740 in y, the second 310 to 410 and 590 to
// 690. So (360, 560) hits the first alone, and x = 300 lies on the child and its parent but left
// of the second button.
TEST_F(UIRoutingTest, TapGoesToTheTopmostButton) {
    int under = 0, over = 0, child = 0;
    Button* a = MakeButton(root, "under", {360, 640}, {200, 200}, &under);
    MakeButton(root, "over", {360, 640}, {100, 100}, &over);  // later sibling: drawn above
    Tap({360, 640});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    // Outside the later sibling but on the first one.
    Tap({360, 560});
    EXPECT_EQ(under, 1);
    // A child is drawn above its parent, even when the parent comes later in the tree.
    MakeButton(&a->gameObject(), "child", {300, 640}, {40, 40}, &child);
    a->gameObject().SetAsLastSibling();
    Tap({300, 640});
    EXPECT_EQ(child, 1);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);
}

TEST_F(UIRoutingTest, InactiveAndDisabledWidgetsLetPressesThrough) {
    int under = 0, over = 0;
    MakeButton(root, "under", {360, 640}, {200, 200}, &under);
    Button* top = MakeButton(root, "over", {360, 640}, {200, 200}, &over);
    top->gameObject().SetActive(false);
    Tap({360, 640});
    EXPECT_EQ(under, 1);
    top->gameObject().SetActive(true);
    top->gameObject().GetComponent<Image>()->raycastTarget = false;
    Tap({360, 640});
    EXPECT_EQ(under, 2);
    // Restored so that the disabled image is the one reason left for the next tap to pass through.
    top->gameObject().GetComponent<Image>()->raycastTarget = true;
    top->gameObject().GetComponent<Image>()->SetEnabled(false);
    Tap({360, 640});
    EXPECT_EQ(under, 3);
    EXPECT_EQ(over, 0);
    // An inactive panel hides its whole subtree.
    GameObject* panel = Rect(root, "panel", {360, 640}, {720, 1280});
    int inPanel = 0;
    MakeButton(panel, "b", {360, 640}, {50, 50}, &inPanel);
    // The top button's image is still disabled here, so with the panel hidden the tap falls to the
    // lowest button and its count reaches 4.
    panel->SetActive(false);
    Tap({360, 640});
    EXPECT_EQ(inPanel, 0);
    EXPECT_EQ(under, 4);
}

TEST_F(UIRoutingTest, NonInteractableButtonBlocksWhatIsBehindIt) {
    int under = 0, over = 0;
    MakeButton(root, "under", {360, 640}, {200, 200}, &under);
    Button* top = MakeButton(root, "over", {360, 640}, {200, 200}, &over);
    // Unlike an inactive object or a disabled image, a button that is not interactable still takes
    // the hit, so neither counter moves.
    top->SetInteractable(false);
    Tap({360, 640});
    EXPECT_EQ(over, 0);
    EXPECT_EQ(under, 0);
    // Its look says so.
    EXPECT_LT(top->gameObject().GetComponent<Image>()->drawColor().a, 1.f);
    top->SetInteractable(true);
    EXPECT_EQ(top->gameObject().GetComponent<Image>()->drawColor(), (Color{1, 1, 1, 1}));
    Tap({360, 640});
    EXPECT_EQ(over, 1);
}

TEST_F(UIRoutingTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    int a = 0, b = 0;
    MakeButton(root, "a", {200, 640}, {100, 100}, &a);
    MakeButton(root, "b", {500, 640}, {100, 100}, &b);
    Press({200, 640});
    Release({500, 640});
    // The sum covers both buttons: neither the pressed one nor the one under the release may
    // click.
    EXPECT_EQ(a + b, 0);
    // Sliding off and back onto the button before release still clicks (no scroll view).
    Press({200, 640});
    MoveTo({500, 640});
    MoveTo({210, 650});
    Release({210, 650});
    EXPECT_EQ(a, 1);
    // A tap within one frame is a click too.
    in.FeedPointer(0, TouchPhase::Began, {500, 640});
    in.FeedPointer(0, TouchPhase::Ended, {500, 640});
    app.RunFrames(1);
    EXPECT_EQ(b, 1);
}

TEST_F(UIRoutingTest, PressOnTheButtonsLabelClicksTheButton) {
    int clicks = 0;
    Button* b = MakeButton(root, "level", {360, 640}, {120, 120}, &clicks);
    // The label lies over the button's centre, so the tap point is on both; the label must not
    // swallow the press.
    GameObject* label = Rect(&b->gameObject(), "Text", {360, 640}, {80, 40});
    label->AddComponent<Text>("4");
    Tap({360, 640});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIRoutingTest, ClicksWorkAtTimeScaleZero) {
    int clicks = 0;
    MakeButton(root, "resume", {360, 640}, {100, 100}, &clicks);
    // Input still has to be delivered with game time stopped, or a pause screen could not be left
    // through its own button.
    w.SetTimeScale(0);
    Tap({360, 640});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIRoutingTest, MouseClicksLikeAFinger) {
    int clicks = 0;
    MakeButton(root, "b", {360, 640}, {100, 100}, &clicks);
    Tap({360, 640}, Input::kMouseId);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIRoutingTest, ListenersRunInOrderAndCanBeReplacedWhileRunning) {
    std::vector<int> order;
    Button* b = MakeButton(root, "b", {360, 640}, {100, 100}, nullptr);
    b->AddListener([&] { order.push_back(1); });
    // This listener removes itself and then still uses its captured b and order, so the button
    // must keep a running listener alive until it returns. The click in progress goes on with the
    // listeners it started with: 3 still runs, and 9 waits for the next tap.
    b->AddListener([&] {
        order.push_back(2);
        // One action per button, however often a screen sets it up.
        b->RemoveAllListeners();
        b->AddListener([&] { order.push_back(9); });
    });
    b->AddListener([&] { order.push_back(3); });
    Tap({360, 640});
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    Tap({360, 640});
    // The first three entries are from the first tap; the second tap adds just the 9.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 9}));
    EXPECT_EQ(b->listenerCount(), 1u);
}

TEST_F(UIRoutingTest, PressedLookLastsWhileHeld) {
    Button* b = MakeButton(root, "b", {360, 640}, {100, 100}, nullptr);
    auto* img = b->gameObject().GetComponent<Image>();
    Press({360, 640});
    EXPECT_TRUE(b->pressed());
    EXPECT_EQ(img->tint(), b->pressedTint);
    Release({360, 640});
    EXPECT_FALSE(b->pressed());
    EXPECT_EQ(img->tint(), b->normalTint);

    // With a pressed sprite set, holding swaps the picture and leaves the tint normal; releasing
    // brings back the sprite "panel".
    b->pressedSprite = "btn_down";
    Press({360, 640});
    EXPECT_EQ(img->activeSprite(), "btn_down");
    EXPECT_EQ(img->tint(), b->normalTint) << "a pressed sprite replaces the tint";
    Release({360, 640});
    EXPECT_EQ(img->activeSprite(), "panel");
}

TEST_F(UIRoutingTest, ClickOnAPlainPictureReachesThePanelAboveIt) {
    // A dialog over a dimming overlay; the panel learns which object was under the pointer.
    std::vector<std::string> log;
    GameObject* panel = Rect(root, "PanelMoreLive", {360, 640}, {720, 1280});
    auto* rec = panel->AddComponent<PointerLog>(&log, "panel");
    GameObject* bg = Picture(panel, "goBg", {360, 640}, {720, 1280});
    int buy = 0;
    MakeButton(panel, "btnBuyCoin", {360, 640}, {200, 80}, &buy);
    // This point is on the background but off the button. The background has no receiver of its
    // own, so the press goes up to the panel, while the raycast result still names the background.
    Tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"panel:down", "panel:up", "panel:click"}));
    EXPECT_EQ(rec->lastRaycast, bg);
    // A button keeps its press to itself.
    log.clear();
    Tap({360, 640});
    EXPECT_EQ(buy, 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(UIRoutingTest, ReceiverCanStopThePassUpwards) {
    std::vector<std::string> log;
    GameObject* panel = Rect(root, "panel", {360, 640}, {720, 1280});
    panel->AddComponent<PointerLog>(&log, "panel");
    GameObject* card = Picture(panel, "card", {360, 640}, {300, 300});
    // The last argument makes the card stop the pass. It holds back down and click but not up, so
    // the panel logs an up with no down before it; a receiver above must cope with that.
    card->AddComponent<PointerLog>(&log, "card", true);
    Tap({360, 640});
    EXPECT_EQ(log, (std::vector<std::string>{"card:down", "card:up", "panel:up", "card:click"}));
}

TEST_F(UIRoutingTest, HigherCanvasTakesThePressFirst) {
    int low = 0, high = 0;
    // Canvas order outranks creation order: the low button is made later and still loses.
    Canvas* top = Canvas::Create(w, "Overlay", 10);
    MakeButton(&top->gameObject(), "high", {360, 640}, {100, 100}, &high);
    MakeButton(root, "low", {360, 640}, {100, 100}, &low);  // created later, lower order
    Tap({360, 640});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
    // The new order counts from the next tap, with no other call to re-sort the canvases.
    top->sortingOrder = -1;
    Tap({360, 640});
    EXPECT_EQ(low, 1);
}

TEST_F(UIRoutingTest, RaycastTopmostNamesTheObjectUnderAPoint) {
    GameObject* bg = Picture(root, "bg", {360, 640}, {720, 1280});
    GameObject* icon = Picture(root, "icon", {100, 100}, {50, 50});
    EXPECT_EQ(Canvas::RaycastTopmost(w, {100, 100}), icon);
    EXPECT_EQ(Canvas::RaycastTopmost(w, {300, 300}), bg);
    // The background starts at x = 0, so a point at -10 is beside it and gives null, not the
    // nearest object.
    EXPECT_EQ(Canvas::RaycastTopmost(w, {-10, 300}), nullptr) << "on the bar beside the canvas";
}

TEST_F(UIRoutingTest, ScaledAndRotatedWidgetsAreHitWhereTheyAreDrawn) {
    int clicks = 0;
    Button* b = MakeButton(root, "b", {360, 640}, {200, 40}, &clicks);
    // Turned, the button spans 340 to 380 in x and 540 to 740 in y. The point (450, 640) would hit
    // the unturned shape and (360, 550) would miss it, so the two taps tell the shapes apart.
    b->gameObject().SetLocalRotation(90);  // now 40 wide and 200 tall
    Tap({450, 640});
    EXPECT_EQ(clicks, 0);
    Tap({360, 550});
    EXPECT_EQ(clicks, 1);
    // The tap goes to the button's exact centre, the one point a zero-size shape could still seem
    // to contain.
    b->gameObject().SetLocalScale(0);
    Tap({360, 640});
    EXPECT_EQ(clicks, 1) << "a widget scaled to nothing takes no press";
}

TEST_F(UIRoutingTest, FocusLossCancelsAPressWithoutClicking) {
    int clicks = 0;
    Button* b = MakeButton(root, "b", {360, 640}, {100, 100}, &clicks);
    Press({360, 640});
    // Losing focus ends the press at once, so the release that follows on the same button has no
    // press to complete and gives no click.
    in.FeedFocus(false);
    app.RunFrames(1);
    EXPECT_FALSE(b->pressed());
    Release({360, 640});
    EXPECT_EQ(clicks, 0);
}

}  // namespace
