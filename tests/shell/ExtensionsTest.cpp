/*
 * Tests the small helpers the screens share: showing and hiding panels with a time scale, reusing
 * idle children as a pool, the button's click pulse, and writing sounds and counters. The
 * ShellWorld base brings the app, world, store and audio device, and the fixture adds a parent
 * object to hold children. The pool tests compare the children through Order, which shows in one
 * list which are active and whether their sequence changed.
 */
#include "shell/Extensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "shell/GameManager.h"
#include "shell/SoundManager.h"

using namespace game;
using engine::GameObject;

namespace {

class ExtensionsTest : public ::testing::Test, public shelltest::ShellWorld {
  protected:
    GameObject* parent = w.CreateObject("director");

    GameObject* Child(const char* name, bool active) {
        GameObject* c = w.CreateObject(name, parent);
        c->SetActive(active);
        return c;
    }
    // Lists the children in order with + for active and - for inactive, so an active Coin followed
    // by an idle Egg reads "Coin+", "Egg-".
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (auto& c : parent->children()) names.push_back(c->name() + (c->activeSelf() ? "+" : "-"));
        return names;
    }
};

// Marks objects built from the item template.
class Item final : public engine::Component {};

// The template's name is what reuse looks for among the children, so it must match the "Coin"
// children the tests make by hand. The Item component lets InstanceItem hand back a typed pointer.
const engine::Prefab kCoin("Coin", [](GameObject& o) { o.AddComponent<Item>(); });

TEST_F(ExtensionsTest, ShowAndHideSetTheTimeScale) {
    GameObject* pause = Child("pause", false);
    GameObject* over = Child("over", false);
    Show(pause, 0);
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_EQ(w.timeScale(), 0.f);
    Show(over, 0);
    Hide(pause);
    EXPECT_EQ(w.timeScale(), 1.f) << "a hide restores play even with another paused panel open";
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_TRUE(over->activeSelf());
}

TEST_F(ExtensionsTest, InstanceItemReusesTheFirstInactiveChildOfTheTemplatesName) {
    Child("Egg", false);
    Child("Coin", true);
    GameObject* idle = Child("Coin", false);
    // A leftover from earlier use; reuse must set the rotation back to 0.
    idle->SetLocalRotation(75);
    // A second idle Coin, to show that the first in child order is taken when none was put away
    // through HideObject.
    Child("Coin", false);
    GameObject* got = InstanceItemObject(parent, kCoin);
    EXPECT_EQ(got, idle);
    EXPECT_TRUE(got->activeSelf());
    EXPECT_EQ(got->localRotation(), 0.f);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Egg-", "Coin+", "Coin+", "Coin-"}));  // nothing moves
}

TEST_F(ExtensionsTest, InstanceItemBuildsANewLastChildWhenNoneIsIdle) {
    Child("Coin", true);
    Child("Egg", false);
    Item* item = InstanceItem<Item>(parent, kCoin);
    ASSERT_NE(item, nullptr);
    // Index 2 is the new third child: the active Coin is in use and the idle Egg has another name,
    // so neither is taken.
    EXPECT_EQ(&item->gameObject(), parent->GetChild(2));
    EXPECT_EQ(Order(), (std::vector<std::string>{"Coin+", "Egg-", "Coin+"}));
}

TEST_F(ExtensionsTest, TheLastHiddenItemIsTheNextOneReusedAndNothingMoves) {
    Item* a = InstanceItem<Item>(parent, kCoin);
    Item* b = InstanceItem<Item>(parent, kCoin);
    Item* c = InstanceItem<Item>(parent, kCoin);
    // Hiding a and then c makes c the first to come back and a the second, although a stands
    // earlier among the children.
    HideObject(&a->gameObject());
    HideObject(&c->gameObject());
    EXPECT_EQ(Order(), (std::vector<std::string>{"Coin-", "Coin+", "Coin-"}));
    EXPECT_EQ(InstanceItem<Item>(parent, kCoin), c);
    EXPECT_EQ(InstanceItem<Item>(parent, kCoin), a);
    EXPECT_EQ(parent->GetChild(0), &a->gameObject());
    EXPECT_EQ(parent->GetChild(2), &c->gameObject());
    // Turned off any other way (a clean-up, a pool clear) counts the same.
    b->gameObject().SetActive(false);
    EXPECT_EQ(InstanceItem<Item>(parent, kCoin), b);
    // Three built and three reused: the count stays at 3, so no reuse made a new object.
    EXPECT_EQ(parent->childCount(), 3u);
}

TEST_F(ExtensionsTest, ClickDuringPausePulsesOnRealTimeThenActs) {
    auto& sm = SoundManager::Instance(w);
    sm.clipButtonClick = Clip("click", 0.1);
    GameObject* button = Child("button", true);
    // With game time stopped, only a pulse that runs on real time can finish and call the action.
    w.SetTimeScale(0);
    int acted = 0;
    float peak = 1;
    Click(button, [&] { ++acted; });
    EXPECT_TRUE(sm.ClickButton->isPlaying());
    app.SetFrameTime(0.01f);
    // 19 frames of 0.01 s reach 0.19 s, just short of the action at 0.2 s. The two frames after
    // the loop bring it to 0.21 s, past the limit with room for rounding.
    for (int i = 0; i < 19; ++i) {
        app.RunFrames(1);
        peak = std::max(peak, button->localScale().x);
    }
    EXPECT_EQ(acted, 0) << "not before 0.2 s";
    EXPECT_NEAR(peak, 1.1f, 0.01f);
    app.RunFrames(2);
    EXPECT_EQ(acted, 1);
    EXPECT_EQ(button->localScale().x, 1.f);
    EXPECT_EQ(w.timeScale(), 0.f);
}

TEST_F(ExtensionsTest, APressDuringThePulseLeavesTheButtonAtItsRestingScale) {
    GameObject* button = Child("button", true);
    // A resting scale other than 1 shows that the pulse returns to the button's own scale and not
    // to a fixed one.
    button->SetLocalScale(2);
    int acted = 0;
    Click(button, [&] { ++acted; });
    // Stops in the middle of the first pulse. The second click must not take the scale of that
    // moment as the resting one, and both actions still run.
    app.RunFor(0.05f);
    Click(button, [&] { ++acted; });
    app.RunFor(0.5f);
    EXPECT_EQ(acted, 2);
    EXPECT_EQ(button->localScale().x, 2.f);
}

TEST_F(ExtensionsTest, PlayAudioSetsTheVolumeButPlaysNothingWhileSoundIsOff) {
    auto* source = Child("src", true)->AddComponent<engine::AudioSource>(Clip("hit", 1));
    // The saved flag is inverted: 1 means sound off, 0 means on.
    store->SetInt("sound", 1);
    PlayAudio(source, 0.3f);
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->playsStarted(), 0);
    store->SetInt("sound", 0);
    PlayAudio(source, 0.6f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.6f);
}

TEST_F(ExtensionsTest, ShowTextAddsToTheCounterAndWritesPrefixAndValue) {
    auto* txt = Child("score", true)->AddComponent<engine::Text>("old");
    int32_t score = 40;
    AddToCounter(txt, score, 2, "Score: ");
    EXPECT_EQ(score, 42);
    EXPECT_EQ(txt->text(), "Score: 42");
    // The shown text is built from the score alone, so whatever the label held before is replaced,
    // even by a change of 0.
    txt->SetText("stale");
    AddToCounter(txt, score, 0, "");
    EXPECT_EQ(score, 42);
    EXPECT_EQ(txt->text(), "42");
    // 42 - 50 = -8: the counter is not held at zero.
    AddToCounter(txt, score, -50, "x");
    EXPECT_EQ(txt->text(), "x-8");
}

TEST_F(ExtensionsTest, ShowCoinWritesThePurse) {
    auto* txt = Child("coin", true)->AddComponent<engine::Text>();
    GameManager::Instance(w).coin = 1234;
    ShowCoin(txt);
    EXPECT_EQ(txt->text(), "1234");
}

}  // namespace
