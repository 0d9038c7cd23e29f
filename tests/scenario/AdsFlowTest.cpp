// Advertising as a player meets it on the headless front end, with taps on the
// screen: the game-over interstitial, a continue paid by a rewarded video that
// brings the ship back with its health, a video closed early, a run where
// every ad fails, the gameplay banner and the settings panel's store links.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/HeadlessRun.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/LocalAdProvider.h"
#include "engine/services/SystemServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/ManagerAds.h"
#include "player/PlayerController.h"
#include "scenario/ScenarioPlayer.h"
#include "scene/AdScene.h"
#include "session/GamePlayManager.h"
#include "shell/GameManager.h"
#include "shell/SavedKeys.h"
#include "shell/Session.h"

namespace app {
namespace {

using game::GameManager;
using game::GamePlayManager;
using game::PlayerController;
using game::StateGame;
using Card = engine::LocalAdProvider::Card;

// Plays the real game in one headless world and checks what advertising does to a run and to the
// settings panel. Each test starts with Boot, which installs the services in a chosen ad mode,
// builds the game and waits for the home scene; tests about a lost run then go through
// LoseTheShip. Taps and frames pass through ScenarioPlayer, while results are read from the ad
// provider, the session and the objects in the world. Those are looked up at each use, so a helper
// works only once Boot or a started run has created what it looks for.
class AdsFlowTest : public ::testing::Test {
  protected:
    engine::World w{5};
    Options o;

    // The mode goes into the options unchanged and must be set before InstallServices reads them.
    // An ASSERT that fails in a void helper like this one leaves the helper alone; the calling
    // test goes on with the failure recorded.
    void Boot(const char* ads = "ok") {
        o.headless = true;
        o.ads = ads;
        std::string refusal;
        ASSERT_TRUE(InstallServices(w, o, refusal));
        BuildGame(w, o);
        // Existing is tested first, so the scene is read only once there is a GameManager.
        ASSERT_TRUE(Until(
            [&] { return GameManager::Existing(w) && game::Session::Of(w).scene == game::Scene::HOME; }, 5));
        Frames(2);
    }
    // Gives null when there is no ad service, as after Boot("none"), so the test for that mode
    // must not call through it.
    engine::LocalAdProvider* Ads() {
        return dynamic_cast<engine::LocalAdProvider*>(engine::AdService::Of(w));
    }

    // Declared after w because members are built in declaration order and this one is handed the
    // world.
    ScenarioPlayer play{w};
    void Frames(int n) { play.Frames(n); }
    bool Until(const std::function<bool()>& done, float seconds) { return play.Until(done, seconds); }
    engine::Button* Find(const char* name) { return play.Find(name); }
    void Tap(const char* name) { play.Tap(name); }
    void TapAt(engine::Vec2 p) { play.TapAt(p); }
    // Goes by the provider's own close button and taps the middle of its graphic, so a card must
    // be up with its button in place.
    void TapClose() {
        ASSERT_NE(Ads()->closeButton(), nullptr);
        TapAt(Ads()->closeButton()->targetGraphic()->CanvasRect().center());
    }
    // Dereferences the lookup directly: call it only after a run has been started.
    GamePlayManager& session() { return *GamePlayManager::In(w); }
    // A panel whose handle is empty counts as closed, and so does one hidden through a parent.
    static bool Open(const engine::Handle<engine::GameObject>& panel) {
        return panel && panel->activeInHierarchy();
    }

    // An endless run whose ship is hit once it flies unshielded: the game-over panel opens.
    void LoseTheShip() {
        Tap("BtnEndless");
        PlayerController* ship = PlayerController::In(w);
        // Waits out the ship's starting shield, because the hit below has to count.
        ASSERT_TRUE(
            Until([&] { return game::Session::Of(w).state == StateGame::PLAY && !ship->isSafe(); }, 30));
        // A known score, so that the continue can be checked for keeping exactly 70 points.
        session().AddScore(70);
        ship->OnHit();
        ASSERT_TRUE(Until([&] { return Open(session().panelGameOver); }, 5));
    }
};

TEST_F(AdsFlowTest, GameOverShowsTheInterstitialThenAVideoContinueBringsTheShipBackWithItsHealth) {
    Boot();
    LoseTheShip();
    // Taken after the loss, so the later comparison is with the health the run had at game over.
    const int32_t health = session().health;
    ASSERT_EQ(Ads()->card(), Card::Interstitial);
    EXPECT_EQ(w.timeScale(), 0);
    Tap("BtnContinue");  // lands on the card, not on the panel under it
    EXPECT_EQ(Ads()->card(), Card::Interstitial);
    TapClose();
    EXPECT_EQ(Ads()->card(), Card::None);
    EXPECT_EQ(w.timeScale(), 0);  // the game-over panel still holds the game

    Tap("BtnContinue");
    ASSERT_TRUE(Find("BtnVideo")->interactable());
    Tap("BtnVideo");
    ASSERT_EQ(Ads()->card(), Card::Video);
    // No tap on the close button here: the video has to run to its end by itself, and the run
    // resumes from that.
    ASSERT_TRUE(Until([&] { return game::Session::Of(w).state == StateGame::PLAY; }, 6));
    EXPECT_EQ(Ads()->card(), Card::None);
    EXPECT_FALSE(Open(session().panelGameOver));
    EXPECT_EQ(session().health, health);
    EXPECT_EQ(session().score, 70);
    PlayerController* ship = PlayerController::In(w);
    // Gives a shield on the returning ship up to 10 seconds to end, so the checks below see it in
    // ordinary play.
    ASSERT_TRUE(Until([&] { return !ship->isSafe(); }, 10));
    EXPECT_FALSE(game::Session::Of(w).isDie);
    EXPECT_GT(ship->gameObject().position().y, -6.f);  // back on the field
    EXPECT_EQ(w.timeScale(), 1);
}

TEST_F(AdsFlowTest, AVideoClosedEarlyGrantsNothingAndTheOfferStaysOpen) {
    Boot();
    LoseTheShip();
    TapClose();
    Tap("BtnContinue");
    Tap("BtnVideo");
    ASSERT_EQ(Ads()->card(), Card::Video);
    // Long enough for the video to be under way, short enough that it has not paid out.
    Frames(60);
    TapClose();
    Frames(3);
    EXPECT_EQ(game::Session::Of(w).state, StateGame::GAMEOVER);
    EXPECT_TRUE(w.Find("PanelMoreLive"));
    EXPECT_TRUE(Open(session().panelGameOver));
    ASSERT_TRUE(Until([&] { return Find("BtnVideo")->interactable(); }, 1));  // the next video
}

TEST_F(AdsFlowTest, WhenEveryAdFailsTheGameStaysPlayableAndTheVideoButtonIsInert) {
    Boot("fail");
    LoseTheShip();
    // The game-over panel is already open here, so a failed interstitial did not hold it back.
    EXPECT_EQ(Ads()->card(), Card::None);
    Tap("BtnContinue");
    ASSERT_NE(w.Find("PanelMoreLive"), nullptr);
    EXPECT_FALSE(Find("BtnVideo")->interactable());
    // A tap on the grey button must start no card and leave both the state and the offer as they
    // were.
    Tap("BtnVideo");
    EXPECT_EQ(Ads()->card(), Card::None);
    EXPECT_EQ(game::Session::Of(w).state, StateGame::GAMEOVER);
    EXPECT_NE(w.Find("PanelMoreLive"), nullptr);
    // The offer says why the video is grey, and asks for one again each time it opens.
    engine::GameObject* why = w.Find("PanelMoreLive")->FindDeep("TxtVideo");
    ASSERT_NE(why, nullptr);
    EXPECT_EQ(why->GetComponent<engine::Text>()->text(), "NO VIDEO RIGHT NOW: TRYING AGAIN");
    // The count is taken while the offer is open, so only loads started after this point can raise
    // it.
    const int loads = Ads()->loadsStarted(engine::AdFormat::RewardedVideo);
    engine::Input& in = *engine::Input::Get(w);
    in.FeedKey(engine::Key::Escape, true);
    // One frame between key down and key up lets the game see the press.
    Frames(1);
    in.FeedKey(engine::Key::Escape, false);
    Frames(30);
    Tap("BtnContinue");
    // Greater rather than one more: the check asks only that another load was started.
    EXPECT_GT(Ads()->loadsStarted(engine::AdFormat::RewardedVideo), loads);
}

TEST_F(AdsFlowTest, WithoutAProviderThePanelsTakeTheNoServicePath) {
    Boot("none");
    ASSERT_NE(game::ManagerAds::In(w), nullptr);  // the links still work
    LoseTheShip();
    // This is the real service lookup returning null, not a provider that fails its loads.
    EXPECT_EQ(engine::AdService::Of(w), nullptr);
    Tap("BtnContinue");
    EXPECT_FALSE(Find("BtnVideo")->interactable());
}

TEST_F(AdsFlowTest, TheBannerShowsWithTheGameplayScreenAndNeverTakesThePressMeantForTheShip) {
    Boot();
    Tap("BtnEndless");
    PlayerController* ship = PlayerController::In(w);
    ASSERT_TRUE(Until([&] { return game::Session::Of(w).state == StateGame::PLAY && !ship->isSafe(); }, 30));
    ASSERT_TRUE(Ads()->IsBannerVisible());
    // In an endless run the house banner never shows off the endless mode.
    engine::GameObject* title = Ads()->bannerObject()->FindChild("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_NE(title->GetComponent<engine::Text>()->text(), "ENDLESS MODE");
    // Asks the rule directly, since the one title on show cannot prove that the endless ad is
    // ruled out.
    EXPECT_FALSE(game::HouseAdFits(w, "endless"));
    EXPECT_TRUE(game::HouseAdFits(w, "shop"));
    // A finger put down on the banner steers the ship.
    const engine::Rect banner = engine::RectTransform::Of(*Ads()->bannerObject()).CanvasRect();
    engine::Input& in = *engine::Input::Get(w);
    const float x0 = ship->gameObject().position().x;
    // The same pointer id, 6, is used from press to release, and the router is asked about that
    // id.
    in.FeedPointer(6, engine::TouchPhase::Began, banner.center());
    Frames(2);
    EXPECT_FALSE(engine::PointerRouter::Get(w)->IsPressOnUI(6));
    // The drag goes 150 to the right on the canvas; the ship must follow by more than 1 in its own
    // position units.
    in.FeedPointer(6, engine::TouchPhase::Moved, {banner.center().x + 150, banner.center().y});
    Frames(10);
    in.FeedPointer(6, engine::TouchPhase::Ended, {banner.center().x + 150, banner.center().y});
    Frames(1);
    EXPECT_GT(ship->gameObject().position().x, x0 + 1.f);
    // With the finger off the ship the rocket button shows, clear of the banner.
    ship->SetButtonRocket(true);
    Frames(1);
    engine::Button* rocket = Find("BtnRocket");
    ASSERT_NE(rocket, nullptr);
    const engine::Rect r = engine::RectTransform::Of(rocket->gameObject()).CanvasRect();
    const engine::Rect b = engine::RectTransform::Of(*Ads()->bannerObject()).CanvasRect();
    // Equal values pass, so the two edges may touch but not overlap.
    EXPECT_LE(r.yMax(), b.y) << "the rocket button reaches into the banner";

    in.FeedKey(engine::Key::Escape, true);
    Frames(1);
    in.FeedKey(engine::Key::Escape, false);
    Frames(2);
    ASSERT_TRUE(Open(session().panelPause));
    Tap("BtnHome");
    // The banner has to go away together with the gameplay screen.
    EXPECT_FALSE(Ads()->IsBannerVisible());
}

TEST_F(AdsFlowTest, TheSettingsPanelOffersOnlyTheLinksThatHaveAnAddress) {
    Boot();
    game::ManagerAds& ads = *game::ManagerAds::In(w);
    const auto& system = engine::SystemServices::Of(w);
    // As shipped: no store pages, so neither RATE nor MORE GAMES; SHARE and CONTROLS side by side
    // around the middle.
    Tap("BtnSettings");
    EXPECT_EQ(Find("BtnRate"), nullptr);
    EXPECT_EQ(Find("BtnMoreGames"), nullptr);
    ASSERT_TRUE(Find("BtnShare"));
    ASSERT_TRUE(Find("BtnControls"));
    const float share = engine::RectTransform::Of(Find("BtnShare")->gameObject()).anchoredPosition().x;
    // Together with the next check this means a mirrored pair: with SHARE at -120, CONTROLS must
    // stand at 120.
    EXPECT_LT(share, 0);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(Find("BtnControls")->gameObject()).anchoredPosition().x,
                    -share);
    Tap("BtnShare");
    ASSERT_EQ(system.sharedTexts().size(), 1u);
    EXPECT_EQ(system.sharedTexts()[0], ads.settings.shareMessage) << "no link without a store page";
    Tap("BtnExit");

    // Set while the panel is closed; opening it again is what brings up the two store buttons.
    ads.settings.storeProductPage = "https://store.test/app/";
    ads.settings.storeDeveloperPage = "https://store.test/dev/";
    Tap("BtnSettings");
    Tap("BtnRate");
    Tap("BtnMoreGames");
    Tap("BtnShare");
    // Three taps but two opened pages, because SHARE hands over a text instead of opening one.
    ASSERT_EQ(system.openedUrls().size(), 2u);
    // The id is appended directly, so the page address has to end with its slash.
    EXPECT_EQ(system.openedUrls()[0], "https://store.test/app/" + ads.settings.appId);
    EXPECT_EQ(system.openedUrls()[1], "https://store.test/dev/" + ads.settings.makerId);
    ASSERT_EQ(system.sharedTexts().size(), 2u);
    EXPECT_NE(system.sharedTexts()[1].find(ads.StoreLink()), std::string::npos);
    const engine::GameObject* toast = w.Find("Toast");
    ASSERT_NE(toast, nullptr);
}

TEST_F(AdsFlowTest, HouseAdsSwitchedOffShowNoInterstitialButTheVideoContinueStays) {
    Boot();
    Tap("BtnSettings");
    engine::GameObject* row = w.Find("HouseAds");
    ASSERT_NE(row, nullptr);
    // Taken as a child of this row, because other rows have a "Check" too.
    TapAt(engine::RectTransform::Of(*row->FindChild("Check")).CanvasRect().center());
    EXPECT_EQ(game::SavedStore(w).GetInt("RemoveAds"), 1);
    Tap("BtnExit");
    LoseTheShip();
    EXPECT_EQ(Ads()->card(), Card::None) << "no interstitial at the game over";
    Tap("BtnContinue");
    // The switch covers house ads only, so a rewarded video must still load.
    ASSERT_TRUE(Until([&] { return Find("BtnVideo")->interactable(); }, 2));
    Tap("BtnVideo");
    ASSERT_EQ(Ads()->card(), Card::Video);
    ASSERT_TRUE(Until([&] { return game::Session::Of(w).state == StateGame::PLAY; }, 6));
    // Play has resumed, where the banner would otherwise be on show.
    EXPECT_FALSE(Ads()->IsBannerVisible());
}

}  // namespace
}  // namespace app
