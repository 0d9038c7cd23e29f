// The slider: a press or a drag along its track sets the value, the keys step
// it, and its fill and knob follow.

#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "UITestSupport.h"

namespace engine::testing {
namespace {

struct UISliderTest : UIFixture {
    // A 400-pixel track centred at (360, 640): from x 160 to 560.
    Slider* Make() {
        GameObject* track = Picture(root, "Track", {360, 640}, {400, 40});
        auto* s = track->AddComponent<Slider>();
        GameObject* f = w.CreateObject("Fill", track);
        s->fill = f->AddComponent<RectTransform>(Vec2{400, 20}, Vec2{0, 0.5f}, Vec2{0, 0.5f});
        GameObject* k = w.CreateObject("Knob", track);
        s->knob = k->AddComponent<RectTransform>(Vec2{40, 40});
        s->AddListener([this](float v) { heard.push_back(v); });
        return s;
    }
    std::vector<float> heard;
};

TEST_F(UISliderTest, APressSetsTheValueAndADragFollowsUntilTheRelease) {
    Slider* s = Make();
    Press({260, 640});  // a quarter along
    EXPECT_NEAR(s->value(), 0.25f, 1e-3);
    EXPECT_NEAR(s->fill->size().x, 100, 0.5f);
    EXPECT_NEAR(s->knob->anchoredPosition().x, -100, 0.5f);
    MoveTo({460, 700});  // off the track's height, still dragging
    EXPECT_NEAR(s->value(), 0.75f, 1e-3);
    MoveTo({900, 640});  // past the end
    EXPECT_EQ(s->value(), 1.f);
    Release({900, 640});
    MoveTo({160, 640});
    EXPECT_EQ(s->value(), 1.f) << "the drag ended with the release";
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard.back(), 1.f);
}

TEST_F(UISliderTest, NudgeStepsAndTheValueStaysBetweenZeroAndOne) {
    Slider* s = Make();
    s->SetValue(0.5f);
    heard.clear();
    s->Nudge(-2);
    EXPECT_NEAR(s->value(), 0.3f, 1e-5);
    s->Nudge(-9);
    EXPECT_EQ(s->value(), 0.f);
    s->Nudge(-1);  // already at the end: nothing heard
    EXPECT_EQ(heard.size(), 2u);
    s->SetValue(7);
    EXPECT_EQ(s->value(), 1.f);
}

}  // namespace
}  // namespace engine::testing
