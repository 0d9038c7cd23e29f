// The carousel: one slide every two seconds, the jump back after the last, the
// page dots and the information strip.

#include "menus/Slide.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frontends/headless/HeadlessApp.h"

namespace game {
namespace {

using engine::GameObject;

// Members are built in the order they are declared: w refers to app, and each object needs the
// parent above it, so the order must stay.
struct SlideTest : ::testing::Test {
    engine::HeadlessApp app;
    engine::World& w = app.world();
    GameObject* root = &engine::Canvas::Create(w, "Canvas")->gameObject();
    GameObject* holder = w.CreateObject("Slide", root);
    GameObject* list = w.CreateObject("List", holder);
    GameObject* dots = w.CreateObject("Dots", holder);
    GameObject* info = w.CreateObject("Info", holder);
    Slide* slide = nullptr;

    SlideTest() {
        // The holder lies off the origin so that world and local positions differ; the list's
        // expected world y of -2 comes from here.
        holder->SetPosition({1, -2, 0});
        info->SetLocalPosition({580, 0, 0});
        for (int i = 0; i < 3; ++i)
            w.CreateObject("Dot" + std::to_string(i), dots)->AddComponent<engine::Image>("dot_off");
        // The fields are filled after AddComponent but before any frame has run. Each test runs
        // one frame before it looks at anything.
        slide = holder->AddComponent<Slide>();
        slide->sprites = {"a", "b", "c"};
        slide->trnList = list;
        slide->trnDot = dots;
        slide->imgInfo = info;
        slide->dis = 5;
        slide->spriteDots = {"dot_off", "dot_on"};
    }
    // Gives the index of the lit dot, or -1 when none is lit. A second lit dot fails the test, so
    // the result stands for exactly one page.
    int CurrentDot() const {
        int current = -1;
        for (size_t i = 0; i < dots->childCount(); ++i) {
            if (dots->GetChild(i)->GetComponent<engine::Image>()->sprite() == "dot_on") {
                EXPECT_EQ(current, -1) << "one current page";
                current = static_cast<int>(i);
            }
        }
        return current;
    }
};

TEST_F(SlideTest, EachSlideStaysASecondThenTheStripSlidesOnAndJumpsBackAfterTheLast) {
    app.RunFrames(1);
    EXPECT_EQ(slide->count, 3);
    EXPECT_EQ(CurrentDot(), 0);
    const float x0 = list->position().x;
    EXPECT_NEAR(slide->pos.x, x0, 1e-5f);
    app.RunFor(0.9f);
    EXPECT_NEAR(list->position().x, x0, 1e-4f) << "still during the first second";
    // The strip ends each step 5, 10, 15 further left; after the third it is back at its start.
    struct Step {
        float shift;
        int dot;
    };
    // The third step would end at 15, but the jump back makes its shift 0 with dot 0. The fourth
    // row shows that the round starts again from there.
    const Step steps[] = {{5, 1}, {10, 2}, {0, 0}, {5, 1}};
    for (const Step& s : steps) {
        const int before = slide->index;
        // Stepping single frames until the index changes reads the position in the very frame the
        // step ends. The limit of 200 keeps a stuck carousel from looping forever; the index check
        // then fails.
        for (int i = 0; i < 200 && slide->index == before; ++i) app.RunFrames(1);
        EXPECT_NEAR(list->position().x, x0 - s.shift, 1e-3f) << "dot " << s.dot;
        EXPECT_NEAR(list->position().y, -2, 1e-5f);
        EXPECT_EQ(slide->index, s.dot);
        EXPECT_EQ(CurrentDot(), s.dot);
    }
    // Just before the third step ends the strip shows the copy of the first slide, 15 along.
    for (int i = 0; i < 400 && slide->index != 2; ++i) app.RunFrames(1);
    // A steady move through the second second would be at 14.75 here, 0.25 short. The tolerance of
    // 0.05 therefore needs a move that slows towards its end.
    app.RunFor(1.95f);
    EXPECT_NEAR(list->position().x, x0 - 15, 0.05f);
}

TEST_F(SlideTest, TheInformationStripSlidesInFromItsPlaceOverAndOver) {
    app.RunFrames(1);
    app.RunFor(1.5f);
    // From 580 to 0 in three seconds is about 193 a second: 290 at half time, under 10 after 2.95
    // s, and near 570 again just after the restart.
    EXPECT_NEAR(info->localPosition().x, 290, 6);
    app.RunFor(1.45f);
    EXPECT_LT(info->localPosition().x, 10);
    app.RunFor(0.1f);
    EXPECT_GT(info->localPosition().x, 560) << "again from the start";
}

}  // namespace
}  // namespace game
