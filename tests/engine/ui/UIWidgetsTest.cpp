/*
 * Checks where UI objects land on the canvas and what they hand over for drawing: rectangles,
 * anchors, scale and rotation, text and image state, row layout, draw order and clipping. Two
 * frames of reference meet here. World positions have y up with 100 px to a unit and their origin
 * at the canvas centre (360, 640), while canvas rectangles are in pixels from the top-left corner
 * with y down. Most tests set up objects and read the result at once; those that need time or the
 * per-frame update run frames first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UITestSupport.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using engine::testing::UIFixture;

namespace {

using UIWidgetsTest = UIFixture;

// Compares in canvas pixels, where x and y are the top-left corner, with a small tolerance because
// positions pass through world units.
void ExpectRect(const engine::Rect& r, engine::Rect want) {
    EXPECT_NEAR(r.x, want.x, 1e-3);
    EXPECT_NEAR(r.y, want.y, 1e-3);
    EXPECT_NEAR(r.width, want.width, 1e-3);
    EXPECT_NEAR(r.height, want.height, 1e-3);
}

TEST_F(UIWidgetsTest, UiPositionsAreWorldUnits) {
    // The pause button at canvas (460, 240) is at world (1, 4): the ship compares them directly.
    GameObject* pause = Picture(root, "btnPause", {460, 240}, {80, 80});
    // (460 - 360) / 100 = 1 and (640 - 240) / 100 = 4; y changes sign because world y points up.
    EXPECT_NEAR(pause->position().x, 1, 1e-5);
    EXPECT_NEAR(pause->position().y, 4, 1e-5);
    EXPECT_NEAR(pause->localPosition().x, 100, 1e-3) << "local frames under a canvas are pixels";
    // Moving it in world units moves its drawn rectangle in pixels.
    pause->SetPosition({0, -3.5f, 0});
    // World (0, -3.5) is canvas (360, 990), and half of 80 px back from there gives (320, 950).
    ExpectRect(pause->GetComponent<Image>()->CanvasRect(), {320, 950, 80, 80});
}

TEST_F(UIWidgetsTest, AnchoredPositionCountsFromTheAnchorOfTheParent) {
    GameObject* o = w.CreateObject("Coin", root);
    // The second argument is the anchor in the parent, the third the pivot in the object itself;
    // left out, the pivot is the centre. Both are fractions with (1, 1) at the top right.
    auto& rt = *o->AddComponent<RectTransform>(Vec2{200, 60}, Vec2{1, 1}, Vec2{1, 1});  // top-right corner
    // Offsets have y up, so -30 is 30 px below the corner. The pivot lands on (700, 30), and the
    // rectangle reaches 200 px left from it.
    rt.SetAnchoredPosition({-20, -30});
    ExpectRect(rt.CanvasRect(), {720 - 20 - 200, 30, 200, 60});
    EXPECT_EQ(rt.anchoredPosition(), (Vec2{-20, -30}));
    // A child keeps its anchored place when its parent grows.
    GameObject* panel = Rect(root, "Panel", {360, 640}, {400, 400});
    GameObject* close = w.CreateObject("Close", panel);
    auto& crt = *close->AddComponent<RectTransform>(Vec2{40, 40}, Vec2{1, 1});
    crt.SetAnchoredPosition({-30, -30});
    ExpectRect(crt.CanvasRect(), {360 + 200 - 30 - 20, 640 - 200 + 30 - 20, 40, 40});
    // The panel grows about its centre, so its right edge moves from 560 to 660 and the child goes
    // 100 px along with it while its stored offset stays the same.
    RectTransform::Of(*panel).SetSize({600, 400});
    EXPECT_EQ(crt.anchoredPosition(), (Vec2{-30, -30}));
    ExpectRect(crt.CanvasRect(), {360 + 300 - 30 - 20, 640 - 200 + 30 - 20, 40, 40});
}

TEST_F(UIWidgetsTest, ScalePulseAndRotationShowInTheDrawnQuad) {
    GameObject* b = Picture(root, "b", {360, 640}, {100, 50});
    b->SetLocalScale(1.1f);
    // Scaling works about the centre: 110 px wide puts the left edge at 360 - 55 = 305.
    ExpectRect(b->GetComponent<Image>()->CanvasRect(), {305, 612.5f, 110, 55});
    b->SetLocalScale(1.f);
    b->SetLocalRotation(90);
    const DrawQuad q = b->GetComponent<Image>()->Quad();
    EXPECT_NEAR(q.rotation, 90, 1e-3);
    // The size is that of the unturned picture; the turn shows only in the rotation and the
    // corners.
    EXPECT_NEAR(q.size.x, 100, 1e-3);
    EXPECT_NEAR(q.size.y, 50, 1e-3);
    EXPECT_NEAR(q.center.x, 360, 1e-3);
    EXPECT_NEAR(q.center.y, 640, 1e-3);
    // Turned a quarter counter-clockwise, the picture's top-left corner is at the bottom-left.
    EXPECT_NEAR(q.corners[0].x, 360 - 25, 1e-3);
    EXPECT_NEAR(q.corners[0].y, 640 + 50, 1e-3);
}

TEST_F(UIWidgetsTest, TextRevisionChangesOnlyWhenTheLookChanges) {
    auto* t = Rect(root, "txtScore", {360, 100}, {300, 50})->AddComponent<Text>("Score: 0", 40);
    const uint32_t r0 = t->revision();
    t->SetText("Score: 0");
    t->SetColor({1, 0, 0, 1});
    EXPECT_EQ(t->revision(), r0) << "same text and a colour change need no new picture";
    t->SetText("Score: 10");
    t->SetBold(true);
    t->SetFontSize(48);
    // One step for each of the three calls that changed something. An extra step would mean
    // redrawing the text for nothing, a missing one would leave a stale picture.
    EXPECT_EQ(t->revision(), r0 + 3);
    // Sizes below 1 are raised to 1.
    t->SetFontSize(0);
    EXPECT_EQ(t->fontSize(), 1);
}

TEST_F(UIWidgetsTest, ImageFillAndColourTweens) {
    auto* img = Picture(root, "bar", {360, 640}, {400, 30})->GetComponent<Image>();
    img->SetFillAmount(1.5f);
    EXPECT_EQ(img->fillAmount(), 1.f);
    img->SetFillAmount(-1);
    EXPECT_EQ(img->fillAmount(), 0.f);
    // Fades run through the colour, independent of a button's tint, and realtime at time scale 0.
    w.SetTimeScale(0);
    // SetUpdate(true) puts the tween on real time; otherwise it would stand still at time scale 0.
    w.tweens().Fade(&img->gameObject(), img, 0.f, 0.5f).SetUpdate(true);
    // Set while the fade runs, to show that neither value overwrites the other.
    img->SetTint({0.5f, 0.5f, 0.5f, 1});
    // Longer than the 0.5 s fade, which must then sit exactly on its end value.
    app.RunFor(0.6f);
    EXPECT_EQ(img->color().a, 0.f);
    EXPECT_EQ(img->tint(), (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(UIWidgetsTest, HorizontalLayoutCentresActiveChildrenInARow) {
    GameObject* dots = Rect(root, "trnDot", {360, 1200}, {300, 40});
    auto* layout = dots->AddComponent<HorizontalLayout>(10.f);
    std::vector<GameObject*> pips;
    // The starting place does not matter, since the layout sets both x and y.
    for (int i = 0; i < 3; ++i) pips.push_back(Picture(dots, "dot", {0, 0}, {20, 20}));
    app.RunFrames(1);
    // Three 20 px dots with two 10 px gaps make 80 px, so the first centre is at -40 + 10 = -30.
    EXPECT_NEAR(pips[0]->localPosition().x, -30, 1e-4);
    EXPECT_NEAR(pips[1]->localPosition().x, 0, 1e-4);
    EXPECT_NEAR(pips[2]->localPosition().x, 30, 1e-4);
    EXPECT_NEAR(pips[0]->localPosition().y, 0, 1e-4);
    pips[1]->SetActive(false);
    // Lays the row out at once, without a frame. The hidden dot gives up its space and its gap: 50
    // px remain, with centres at -15 and 15.
    layout->Rebuild();
    EXPECT_NEAR(pips[0]->localPosition().x, -15, 1e-4);
    EXPECT_NEAR(pips[2]->localPosition().x, 15, 1e-4);
    // Children with other pivots still sit centred on the row.
    RectTransform::Of(*pips[2]).SetPivot({0, 0});
    layout->Rebuild();
    // The local position is that of the pivot, now a corner, so the centre is read from the
    // rectangle. The type needs its namespace because the fixture has a method called Rect.
    const engine::Rect r = RectTransform::Of(*pips[2]).CanvasRect();
    EXPECT_NEAR(r.center().x, 360 + 15, 1e-3);
    EXPECT_NEAR(r.center().y, 1200, 1e-3);
}

TEST_F(UIWidgetsTest, DrawListFollowsTreeOrderAndSkipsHiddenGraphics) {
    GameObject* bg = Picture(root, "bg", {360, 640}, {720, 1280});
    GameObject* panel = Picture(root, "panel", {360, 640}, {400, 400});
    GameObject* label = Rect(panel, "label", {360, 640}, {200, 40});
    label->AddComponent<Text>("Paused");
    GameObject* off = Picture(root, "off", {360, 640}, {10, 10});
    off->SetActive(false);
    // The object stays active and only its image is off, a second way to be left out.
    Picture(root, "disabled", {360, 640}, {10, 10})->GetComponent<Image>()->SetEnabled(false);
    Canvas* top = Canvas::Create(w, "Top", 5);
    GameObject* toast = Picture(&top->gameObject(), "toast", {360, 100}, {300, 60});
    // A canvas of lower order is drawn first whatever its place in the tree.
    Canvas* under = Canvas::Create(w, "Under", -5);
    GameObject* sky = Picture(&under->gameObject(), "sky", {360, 640}, {720, 1280});

    std::vector<UIDrawItem> items;
    Canvas::CollectDrawList(w, items);
    std::vector<const GameObject*> order;
    for (auto& it : items) order.push_back(&it.graphic->gameObject());
    // Canvas order decides first (-5, the fixture's, 5), then the tree: a parent before its
    // children, and siblings in turn.
    EXPECT_EQ(order, (std::vector<const GameObject*>{sky, bg, panel, label, toast}));
    EXPECT_NE(items[3].text, nullptr);
    EXPECT_EQ(items[3].image, nullptr);
    EXPECT_FALSE(items[1].clipped);
}

TEST_F(UIWidgetsTest, DrawListClipsScrollContentToTheViewport) {
    GameObject* view = Rect(root, "Scroll", {360, 640}, {600, 800});
    GameObject* content = Rect(view, "Content", {360, 640}, {600, 2000});
    view->AddComponent<ScrollView>(content);
    Picture(content, "node", {360, 640}, {50, 50});
    std::vector<UIDrawItem> items;
    Canvas::CollectDrawList(w, items);
    // Only the node draws; the view and its content have no graphic of their own.
    ASSERT_EQ(items.size(), 1u);
    // The node lies wholly inside the viewport and is marked all the same: the clip comes from
    // having the scroll view above it, not from overlapping its edge.
    EXPECT_TRUE(items[0].clipped);
    ExpectRect(items[0].clip, {60, 240, 600, 800});
}

TEST_F(UIWidgetsTest, DestroyedCanvasLeavesTheLists) {
    int clicks = 0;
    Canvas* extra = Canvas::Create(w, "Extra", 3);
    MakeButton(&extra->gameObject(), "b", {360, 640}, {100, 100}, &clicks);
    w.Destroy(&extra->gameObject());
    app.RunFrames(1);
    // Only the fixture's own canvas is left.
    EXPECT_EQ(Canvas::ActiveCanvases(w).size(), 1u);
    // A tap where the destroyed button stood must find nothing to call.
    Tap({360, 640});
    EXPECT_EQ(clicks, 0);
}

}  // namespace
