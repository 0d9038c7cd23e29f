/*
 * Drives the booted game through its menus by pressing real buttons, and checks which screen is
 * shown, which music plays and what is saved. The fixture boots to the home screen over an empty
 * in-memory store; a press feeds a touch at the button's middle, and the button's action follows
 * only after its pulse, so tests run the clock for 0.25 s before they look at the result. Saved
 * values are read from the same store the game writes to. The later tests measure the laid-out
 * canvas instead, for the size of press targets and text and for targets that overlap.
 */
#include "scene/GameScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontends/headless/HeadlessApp.h"
#include "menus/LevelButton.h"
#include "scene/BootedGame.h"
#include "scene/GameBoot.h"
#include "scene/SoundBank.h"
#include "shell/GameManager.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/SoundManager.h"

using namespace game;
using engine::GameObject;

namespace {

using GameSceneTest = game::testing::BootedGame;

TEST_F(GameSceneTest, BootOpensTheHomeScreenWithTheMenuMusic) {
    EXPECT_EQ(w.sceneName(), "Game");
    GameManager& gm = GameManager::Instance(w);
    EXPECT_EQ(&gm.gameObject(), w.Find("GameManager"));
    EXPECT_TRUE(Screen("HomeManager")->activeSelf());
    for (const char* hidden : {"SelectLevelManager", "GamePlayManager", "ShopManager"})
        EXPECT_FALSE(Screen(hidden)->activeSelf()) << hidden;
    // The default of -1 tells a value the game has written from a key that is absent, so this
    // fails if booting leaves the store untouched.
    EXPECT_EQ(store->GetInt("coin", -1), 0);
    EXPECT_EQ(store->GetInt("power", -1), 1);
    // Fatal if there is no clip, because the next line reads its name.
    ASSERT_TRUE(SoundManager::Instance(w).SoundBG->clip());
    EXPECT_EQ(SoundManager::Instance(w).SoundBG->clip()->Name(), "music_menu");
    EXPECT_TRUE(SoundManager::Instance(w).SoundBG->isPlaying());
    EXPECT_EQ(gm.checks[0], "check_off");
    EXPECT_GE(gm.config.valuePower.size(), 6u);
}

TEST_F(GameSceneTest, ClassicThenLevelOneThroughTheShopStartsTheGameplayScreen) {
    GameObject* home = Screen("HomeManager");
    // Press instead of Tap, since Tap would wait out the pulse and the check that the home screen
    // is still shown could not be made.
    Press(home->FindChild("BtnClassic"));
    EXPECT_TRUE(home->activeSelf()) << "the action waits for the pulse";
    app.RunFor(0.25f);
    GameObject* select = Screen("SelectLevelManager");
    EXPECT_FALSE(home->activeSelf());
    ASSERT_TRUE(select->activeSelf());
    EXPECT_FALSE(GameManager::Instance(w).isEndless);
    EXPECT_EQ(SoundManager::Instance(w).SoundBG->clip()->Name(), "music_level");
    EXPECT_EQ(store->GetInt("max", -1), 1) << "the level select writes its defaults";
    EXPECT_EQ(store->GetInt("level", -1), 1);

    EXPECT_TRUE(select->FindDeep("Level1")->GetComponent<engine::Button>()->interactable());
    EXPECT_FALSE(select->FindDeep("Level2")->GetComponent<engine::Button>()->interactable());
    // The button is not interactable, yet the touch still reaches the level, which answers by
    // shaking instead of opening the shop.
    Press(select->FindDeep("Level2"));
    EXPECT_TRUE(select->FindDeep("Level2")->GetComponent<LevelButton>()->shaking())
        << "a locked level shakes";
    // Twice the 0.25 s that an unlocked level needs to open the shop, so a late opening would be
    // caught.
    app.RunFor(0.5f);
    EXPECT_FALSE(select->FindDeep("PanelShop")->activeSelf()) << "and opens nothing";

    Press(select->FindDeep("Level1"));
    app.RunFor(0.25f);
    GameObject* shop = select->FindDeep("PanelShop");
    ASSERT_TRUE(shop->activeSelf());
    // Pressing a level already sets and saves it, but the scene stays on the level select while
    // the shop panel is open; only BtnStart moves on to the gameplay.
    EXPECT_EQ(Session::Of(w).scene, Scene::SELECTLEVEL);
    EXPECT_EQ(GameManager::Instance(w).level, 1);
    EXPECT_EQ(store->GetInt("level", -1), 1);
    Press(shop->FindChild("BtnStart"));
    app.RunFor(0.25f);
    EXPECT_EQ(Session::Of(w).scene, Scene::GAMEPLAY);
    EXPECT_TRUE(Screen("GamePlayManager")->activeSelf());
    EXPECT_FALSE(select->activeSelf());
    EXPECT_TRUE(w.Find("GamePlay") != nullptr) << "the play field is shown";
}

TEST_F(GameSceneTest, UnlockedLevelsFollowTheSavedMax) {
    // Saved before the scene changes, because the level select takes the unlocked range from the
    // store when it opens. The limit is inclusive: with 3, level 3 can be pressed and level 4
    // cannot.
    store->SetInt("max", 3);
    GameManager::Instance(w).ChangeState(Scene::SELECTLEVEL);
    GameObject* select = Screen("SelectLevelManager");
    EXPECT_TRUE(select->FindDeep("Level3")->GetComponent<engine::Button>()->interactable());
    EXPECT_FALSE(select->FindDeep("Level4")->GetComponent<engine::Button>()->interactable());
    Press(select->FindDeep("Level3"));
    app.RunFor(0.25f);
    EXPECT_EQ(GameManager::Instance(w).level, 3);
    EXPECT_EQ(store->GetInt("level", -1), 3);
}

TEST_F(GameSceneTest, EndlessAndShopButtonsAndTheWayBack) {
    GameObject* home = Screen("HomeManager");
    Press(home->FindChild("BtnShop"));
    app.RunFor(0.25f);
    GameObject* shop = Screen("ShopManager");
    ASSERT_TRUE(shop->activeSelf());
    EXPECT_EQ(SoundManager::Instance(w).SoundBG->clip()->Name(), "music_menu");
    Press(shop->FindChild("BtnBack"));
    app.RunFor(0.25f);
    ASSERT_TRUE(home->activeSelf());

    // A level other than 1, so that the check below proves that starting an endless game sets it
    // back to 1.
    GameManager::Instance(w).level = 7;
    Press(home->FindChild("BtnEndless"));
    app.RunFor(0.25f);
    EXPECT_EQ(Session::Of(w).scene, Scene::GAMEPLAY);
    EXPECT_TRUE(GameManager::Instance(w).isEndless);
    EXPECT_EQ(GameManager::Instance(w).level, 1);
    EXPECT_EQ(SoundManager::Instance(w).SoundBG->clip()->Name(), "music_gameplay");
}

// A phone 360 CSS px wide shows the 720-unit canvas at half size: a thumb's 44 px is 88 units,
// and text of 22 units is 11 px, the least that reads there.
TEST_F(GameSceneTest, EveryButtonTakesAThumbAndEveryTextOfPlayReads) {
    constexpr float kThumb = 88, kLeastFont = 22;
    GameManager::Instance(w).ChangeState(Scene::GAMEPLAY);
    app.RunFrames(2);
    // Offenders are collected and reported in one assertion, so a failing run lists them all with
    // their paths and sizes.
    std::vector<std::string> small;
    // A lambda cannot name itself, so it receives itself as its first argument; the explicit void
    // return type is needed for the recursive call to compile. Hidden screens are walked as well,
    // since nothing here tests whether an object is active.
    const auto walk = [&](auto& self, GameObject& o, const std::string& path) -> void {
        const std::string here = path + "/" + std::string(o.name());
        if (o.GetComponent<engine::Button>()) {
            const engine::Rect r = engine::RectTransform::Of(o).CanvasRect();
            // Half a unit of slack for rounding in the layout: 87.5 passes, 87.4 does not.
            if (r.width < kThumb - 0.5f || r.height < kThumb - 0.5f)
                small.push_back(here + " " + std::to_string(r.width) + " x " + std::to_string(r.height));
        }
        for (const auto& child : o.children()) self(self, *child, here);
    };
    walk(walk, *w.Find("Canvas"), "");
    EXPECT_TRUE(small.empty()) << ::testing::PrintToString(small);

    // The display over the field, and the notice under it.
    std::vector<std::string> tiny;
    const auto texts = [&](auto& self, const GameObject& o) -> void {
        if (const auto* t = o.GetComponent<engine::Text>(); t && t->fontSize() < kLeastFont)
            tiny.push_back(std::string(o.name()) + " " + std::to_string(t->fontSize()));
        for (const auto& child : o.children()) self(self, *child);
    };
    GameObject* hud = On("GamePlayManager", "Hud");
    ASSERT_NE(hud, nullptr);
    texts(texts, *hud);
    EXPECT_TRUE(tiny.empty()) << ::testing::PrintToString(tiny);
}

// The touch lands 24 units from the middle of a track that reaches 15 units to each side, so it
// misses the drawn track by 9 and can only work through the larger grip.
TEST_F(GameSceneTest, TheSettingsTakeThumbsApartAndASliderTakesOneThatMissesItsThinTrack) {
    Tap(Screen("HomeManager")->FindChild("BtnSettings"));
    GameObject* track = On("HomeManager", "SoundVolume");
    ASSERT_NE(track, nullptr);
    track = track->FindChild("Track");
    ASSERT_TRUE(track && track->activeInHierarchy());
    const engine::Rect r = engine::RectTransform::Of(*track).CanvasRect();
    // 24 units above the track's middle (it is 30 tall), three quarters along: the grip has it.
    const engine::Vec2 at{r.x + r.width * 0.75f, r.center().y - 24};
    // The switch above the slider is the likely wrong receiver of this touch; its sprite name is
    // copied now so that a toggle would show afterwards.
    const auto* soundCheck = On("HomeManager", "Sound")->FindChild("Check")->GetComponent<engine::Image>();
    const std::string before = soundCheck->sprite();
    engine::Input& input = *engine::Input::Get(w);
    input.FeedPointer(0, engine::TouchPhase::Began, at);
    app.RunFrames(1);
    input.FeedPointer(0, engine::TouchPhase::Ended, at);
    app.RunFrames(2);
    // Three quarters along the track is 75 on the saved scale.
    EXPECT_EQ(ReadSetting(w, settings::SoundVolume), 75);
    EXPECT_EQ(soundCheck->sprite(), before) << "the sound switch above is left alone";

    // Without display switches (a phone's browser, here) no two press targets of the dialog
    // overlap: each takes its own thumb.
    std::vector<std::pair<std::string, engine::Rect>> targets;
    const auto walk = [&](auto& self, GameObject& o) -> void {
        // Stops at a hidden object together with all its children, since targets that are not
        // shown cannot compete for a touch.
        if (!o.activeInHierarchy()) return;
        if (o.GetComponent<engine::Button>() || o.name() == "Grip")
            targets.emplace_back(std::string(o.name()) + " of " + std::string(o.parent()->name()),
                                 engine::RectTransform::Of(o).CanvasRect());
        for (const auto& child : o.children()) self(self, *child);
    };
    walk(walk, *On("HomeManager", "PanelSetting")->FindChild("Dialog"));
    // Guards the loop below, which would pass without checking anything if the walk found no
    // targets.
    EXPECT_GE(targets.size(), 9u);
    for (size_t i = 0; i < targets.size(); ++i)
        for (size_t j = i + 1; j < targets.size(); ++j) {
            const engine::Rect &a = targets[i].second, &b = targets[j].second;
            // Two rectangles overlap only if they do so on both axes. The 0.5 lets edges touch:
            // with a ending at 88 and b starting at 87.5, 88 < 88 is false and the pair passes,
            // while a start at 87.4 counts as overlap on that axis.
            EXPECT_FALSE(a.x + 0.5f < b.xMax() && b.x + 0.5f < a.xMax() && a.y + 0.5f < b.yMax() &&
                         b.y + 0.5f < a.yMax())
                << targets[i].first << " and " << targets[j].first;
        }
}

}  // namespace
