// Every panel and dialog of the game driven by keys alone, in the real game:
// the focus starts where it should, the gold ring shows on it, Tab reaches
// every control, Enter presses the focused button, Left / Right move a slider.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "app/HeadlessRun.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/LocalAdProvider.h"
#include "engine/services/SystemServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Slider.h"
#include "player/PlayerController.h"
#include "scenario/ScenarioPlayer.h"
#include "session/GamePlayManager.h"
#include "shell/Extensions.h"
#include "shell/GameManager.h"
#include "shell/SavedKeys.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/Translations.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Key;
using game::GamePlayManager;
using game::StateGame;

// Drives the game's panels with key presses and checks where the focus starts, what Tab reaches
// and what Enter and the arrows do. Boot brings the game to the home scene; the tests then open
// each panel in turn, and Walk compares the controls found in the panel's object tree with those
// its FocusNavigator visits. Controls are known by their parent's name and their own, as in
// "Sound/Check". The panels are opened one after another in the same world, so each has to be
// closed again before the next step can work.
class PanelKeysTest : public ::testing::Test {
  protected:
    engine::World w{5};
    Options o;
    // Must stay below w, which it is built from.
    ScenarioPlayer play{w};

    void Boot() {
        o.headless = true;
        o.ads = "ok";
        std::string refusal;
        ASSERT_TRUE(InstallServices(w, o, refusal));
        BuildGame(w, o);
        ASSERT_TRUE(play.Until(
            [&] { return game::GameManager::Existing(w) && game::Session::Of(w).scene == game::Scene::HOME; },
            5));
        play.Frames(2);
    }
    // The key is held for one frame; `settle` is how many frames run after its release. Two are
    // enough for a move of the focus, while presses that activate a button or close a panel mostly
    // pass 20.
    void Press(Key k, int settle = 2) {
        engine::Input& in = *engine::Input::Get(w);
        in.FeedKey(k, true);
        play.Frames(1);
        in.FeedKey(k, false);
        play.Frames(settle);
    }
    GamePlayManager& session() { return *GamePlayManager::In(w); }
    engine::LocalAdProvider* Ads() {
        return dynamic_cast<engine::LocalAdProvider*>(engine::AdService::Of(w));
    }

    // Every control a player can use under `o`.
    static void Usable(GameObject& o, std::set<std::string>& out) {
        if (!o.activeInHierarchy()) return;
        if (const auto* b = o.GetComponent<engine::Button>(); b && b->interactable()) out.insert(Label(&o));
        if (o.GetComponent<engine::Slider>()) out.insert(Label(&o));
        for (const auto& c : o.children()) Usable(*c, out);
    }
    // A control's name after its row's (several rows have a "Check").
    static std::string Label(const GameObject* o) {
        // With no focus the label is "-", which matches no control and so shows up in a
        // comparison.
        if (!o) return "-";
        return (o->parent() ? o->parent()->name() + "/" : std::string()) + o->name();
    }
    static std::string Name(const engine::FocusNavigator& keys) { return Label(keys.focusedObject()); }
    // Walks the open panel `panel` by Tab alone: the first key shows the ring on `start`, and
    // Tab reaches every usable control of the panel with the ring on it.
    void Walk(GameObject* panel, const std::string& start) {
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->activeInHierarchy());
        auto* keys = panel->GetComponent<engine::FocusNavigator>();
        ASSERT_NE(keys, nullptr) << panel->name() << " has no keys";
        // Built from the objects and not from the navigator, so a control the navigator leaves out
        // is noticed.
        std::set<std::string> all;
        Usable(*panel, all);
        ASSERT_FALSE(all.empty());
        // This Tab only shows the ring on the starting control; the moves begin in the loop below.
        Press(Key::Tab);
        ASSERT_TRUE(keys->ringShown()) << panel->name();
        EXPECT_TRUE(panel->FindChild("Focus")->activeInHierarchy()) << panel->name();
        EXPECT_EQ(Name(*keys), start) << panel->name();
        std::set<std::string> reached;
        // Runs one round more than there are controls: with three it records four names, so the
        // focus also has to come round again without leaving the panel's set.
        for (size_t i = 0; i <= all.size(); ++i) {
            reached.insert(Name(*keys));
            Press(Key::Tab);
        }
        // Equal sets work both ways: no usable control is missed, and the focus stops on nothing
        // that is unusable.
        EXPECT_EQ(reached, all) << panel->name();
    }
    void Focus(GameObject* panel, const std::string& name) {
        auto* keys = panel->GetComponent<engine::FocusNavigator>();
        // Bounded by the control count, so a wrong name ends in the failed check below instead of
        // an endless loop.
        for (size_t i = 0; i < keys->controlCount() + 1 && Name(*keys) != name; ++i) Press(Key::Tab);
        ASSERT_EQ(Name(*keys), name);
    }
};

TEST_F(PanelKeysTest, EveryPanelIsWalkedByKeysAloneFromItsStartingFocus) {
    Boot();
    GameObject* home = w.Find("HomeManager");
    ASSERT_NE(home, nullptr);

    Press(Key::Escape, 20);
    GameObject* quit = home->FindChild("PanelQuit");
    // The focus begins on NO, so a hasty Enter does not quit the game.
    Walk(quit, "Dialog/BtnNo");
    Press(Key::Escape, 20);
    ASSERT_FALSE(quit->activeInHierarchy());

    play.Tap("BtnSettings");
    GameObject* settings = home->FindChild("PanelSetting");
    Walk(settings, "Sound/Check");
    Press(Key::Escape, 20);
    ASSERT_FALSE(settings->activeInHierarchy());

    play.Tap("BtnEndless");
    auto* ship = game::PlayerController::In(w);
    ASSERT_TRUE(
        play.Until([&] { return game::Session::Of(w).state == StateGame::PLAY && !ship->isSafe(); }, 30));
    Press(Key::Escape, 2);
    ASSERT_TRUE(session().panelPause->activeInHierarchy());
    Walk(session().panelPause.get(), "Dialog/BtnResume");
    Press(Key::Escape, 20);
    // Play must have resumed, since the hit that opens the next panel is meant for a running game.
    ASSERT_EQ(game::Session::Of(w).state, StateGame::PLAY);

    // Set before the ship is lost, so the coins are there when the offer opens; its walk expects
    // to start on BtnBuyCoin.
    game::GameManager::Instance(w).coin = 600;
    ship->OnHit();
    ASSERT_TRUE(play.Until([&] { return session().panelGameOver->activeInHierarchy(); }, 5));
    // The interstitial over the game-over panel: its close button takes the ring and Enter.
    ASSERT_EQ(Ads()->card(), engine::LocalAdProvider::Card::Interstitial);
    // The navigator sits on some parent of the close button, so the climb goes up until it meets
    // one.
    GameObject* card = &Ads()->closeButton()->gameObject();
    while (card->parent() && !card->GetComponent<engine::FocusNavigator>()) card = card->parent();
    Walk(card, "Frame/Close");
    // After the walk's Tabs the ring is back on the card's close button, so Enter closes the card.
    Press(Key::Enter, 3);
    ASSERT_EQ(Ads()->card(), engine::LocalAdProvider::Card::None);

    Walk(session().panelGameOver.get(), "Dialog/BtnContinue");
    // The C key opens the continue offer straight from the game-over panel.
    Press(Key::C, 20);
    GameObject* more = w.Find("PanelMoreLive");
    ASSERT_NE(more, nullptr);
    // Walk lists the usable controls once at its start, so the video button has to be ready by
    // then; turning usable midway would make the two sets differ.
    ASSERT_TRUE(play.Until(
        [&] { return more->FindDeep("BtnVideo")->GetComponent<engine::Button>()->interactable(); }, 2));
    Walk(more, "Dialog/BtnBuyCoin");
    Press(Key::Escape, 3);
    ASSERT_FALSE(more->activeInHierarchy());
    EXPECT_TRUE(session().panelGameOver->activeInHierarchy());

    // The complete panel is put up directly in place of the game-over panel, which saves winning a
    // level first.
    game::Hide(session().panelGameOver.get());
    game::Show(session().panelComplete.get(), 0);
    play.Frames(2);
    // If an ad card has come up it would take the keys, so Esc closes it before the walk.
    if (Ads()->card() != engine::LocalAdProvider::Card::None) Press(Key::Escape, 3);
    Walk(session().panelComplete.get(), "Dialog/BtnNext");
}

TEST_F(PanelKeysTest, EnterPressesTheFocusedControlAndTheArrowsMoveASlider) {
    Boot();
    GameObject* home = w.Find("HomeManager");
    engine::SystemServices& system = engine::SystemServices::Of(w);
    Press(Key::Escape, 20);
    GameObject* quit = home->FindChild("PanelQuit");
    ASSERT_TRUE(quit->activeInHierarchy());
    Press(Key::Enter, 20);  // NO has the focus
    EXPECT_FALSE(quit->activeInHierarchy());
    EXPECT_FALSE(system.quitRequested());

    play.Tap("BtnSettings");
    GameObject* settings = home->FindChild("PanelSetting");
    const int32_t sound = game::ReadKey(w, game::keys::Sound);
    Press(Key::Down);  // shows the ring on the sound switch
    Press(Key::Enter, 20);
    // Compared with the earlier value instead of a fixed one, so the check holds whichever way the
    // switch started; the second Enter must bring it back.
    EXPECT_NE(game::ReadKey(w, game::keys::Sound), sound);
    Press(Key::Enter, 20);
    EXPECT_EQ(game::ReadKey(w, game::keys::Sound), sound);

    Focus(settings, "SoundVolume/Track");  // the sound volume
    const int32_t volume = game::ReadSetting(w, game::settings::SoundVolume);
    // The volume must be above 0, or Left would have nothing to take away.
    ASSERT_GT(volume, 0);
    Press(Key::Left);
    // One press is a step of 10: from 80, Left gives 70 and Right returns it to 80.
    EXPECT_EQ(game::ReadSetting(w, game::settings::SoundVolume), volume - 10);
    EXPECT_EQ(Name(*settings->GetComponent<engine::FocusNavigator>()), "SoundVolume/Track")
        << "the focus stays on it";
    Press(Key::Right);
    EXPECT_EQ(game::ReadSetting(w, game::settings::SoundVolume), volume);
    // Up and Down leave a slider for its neighbours, while Left and Right are kept for its value.
    Press(Key::Down);
    EXPECT_EQ(Name(*settings->GetComponent<engine::FocusNavigator>()), "Music/Check")
        << "on to the music switch";

    Focus(settings, "Language/BtnLanguage");  // Enter picks the next language
    Press(Key::Enter, 20);
    EXPECT_EQ(game::Translations::Of(w).language(), "fr");
    // Two more presses come round to "en" again, so the choice is a cycle and the rest of the test
    // runs in the first language.
    Press(Key::Enter, 20);
    Press(Key::Enter, 20);
    EXPECT_EQ(game::Translations::Of(w).language(), "en");

    Focus(settings, "Dialog/BtnExit");
    Press(Key::Enter, 20);
    EXPECT_FALSE(settings->activeInHierarchy());
}

}  // namespace
}  // namespace app
