// The game as a player goes through it, with taps on the screen: home, level
// map, a level played by the bot to its end, the next level chosen on the
// map; then a lost ship, a continue bought with coins, a pause and the way
// home.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/HeadlessRun.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/AdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/Lines.h"
#include "player/PlayerController.h"
#include "scenario/ScenarioPlayer.h"
#include "session/GamePlayManager.h"
#include "shell/GameManager.h"
#include "shell/SavedKeys.h"
#include "shell/Session.h"

namespace app {
namespace {

using game::GameManager;
using game::GamePlayManager;
using game::Scene;
using game::StateGame;

// The fixture builds an invincible headless game flown by the bot, and the tests steer the menus
// with taps by object name while Until steps frames until a condition holds. Each test begins by
// waiting for HomeShown, since the screens only come up once frames have run. Level results are
// read from the session, while coins and unlocked levels are read from the game manager and the
// saved keys, which outlast a level. The bot also closes full-screen ads, so tests wait for that
// before tapping what lies beneath.
class ScreenFlowTest : public ::testing::Test {
  protected:
    engine::World w{3};
    Options o;

    void SetUp() override {
        o.headless = true;
        o.autoplay = true;
        o.invincible = true;
        std::string refusal;
        // A fatal failure in SetUp keeps the test body from running, so the tests can count on the
        // services being there.
        ASSERT_TRUE(InstallServices(w, o, refusal));
        BuildGame(w, o);
    }

    // Holds a reference to w and must stay declared after it, as members are initialised in the
    // order of their declaration.
    ScenarioPlayer play{w};
    void Frames(int n) { play.Frames(n); }
    bool Until(const std::function<bool()>& done, float seconds) { return play.Until(done, seconds); }
    engine::Button* Find(const char* name) { return play.Find(name); }
    void Tap(const char* name) { play.Tap(name); }
    // For a button found within a certain panel. When it is null the assertion returns only from
    // this method, and the calling test goes on.
    void Tap(engine::GameObject* button) {
        ASSERT_NE(button, nullptr);
        play.TapAt(engine::RectTransform::Of(*button).CanvasRect().center());
    }
    GameManager& gm() { return *GameManager::Existing(w); }
    // The game manager has opened its first screen.
    bool HomeShown() {
        // Polled from the first frame on, so the manager and its panels may not exist yet; each is
        // tested before it is used.
        const GameManager* g = GameManager::Existing(w);
        return g && g->homeManager && g->homeManager->activeInHierarchy() && g->shopManager &&
               !g->shopManager->activeSelf();
    }
    // Only to be called in a gameplay scene, as the pointer is dereferenced untested.
    GamePlayManager& session() { return *GamePlayManager::In(w); }
    // The text of the child `child` of `item` under the active object `name`.
    std::string Text(const char* name, const char* child, const char* item) {
        engine::GameObject* o = w.Find(name);
        engine::GameObject* i = o ? o->FindDeep(item) : nullptr;
        engine::GameObject* c = i ? i->FindDeep(child) : nullptr;
        const auto* t = c ? c->GetComponent<engine::Text>() : nullptr;
        // An object missing on the way gives the same "" as an empty text, so a test should expect
        // text that is not empty.
        return t ? t->text() : "";
    }
    bool Open(const engine::Handle<engine::GameObject>& panel) { return panel && panel->activeInHierarchy(); }
};

TEST_F(ScreenFlowTest, FromHomeThroughALevelToTheNextOne) {
    ASSERT_TRUE(Until([&] { return HomeShown(); }, 5));
    Tap("BtnClassic");
    ASSERT_EQ(game::Session::Of(w).scene, Scene::SELECTLEVEL);
    EXPECT_FALSE(Find("Level2")->interactable());
    Tap("Level1");
    ASSERT_TRUE(Find("BtnStart")) << "the pre-level shop opens";
    Tap("BtnStart");
    ASSERT_EQ(game::Session::Of(w).scene, Scene::GAMEPLAY);
    EXPECT_EQ(gm().level, 1);

    ASSERT_TRUE(Until([&] { return Open(session().panelComplete); }, 300));
    // Kept now because the next level starts again at 0.
    const int32_t score = session().score;
    EXPECT_GT(score, 0);
    // Whole-number division: a score of 1235 would pay 617 coins.
    EXPECT_EQ(gm().coin, score / 2);
    EXPECT_EQ(game::ReadKey(w, game::keys::Max), 2);
    // Time stands still under the panel; the check after BtnNext makes sure it runs again.
    EXPECT_EQ(w.timeScale(), 0);
    // A card may cover the panel now and then (by the random draw); the bot closes it.
    const engine::AdService* ads = engine::AdService::Of(w);
    ASSERT_TRUE(Until([&] { return !ads || !ads->IsShowingFullScreen(); }, 1));

    Tap("BtnNext");
    ASSERT_EQ(game::Session::Of(w).scene, Scene::SELECTLEVEL);
    EXPECT_EQ(gm().level, 2);
    EXPECT_EQ(w.timeScale(), 1);
    ASSERT_TRUE(Find("Level2")->interactable());
    Tap("Level2");
    Tap("BtnStart");
    ASSERT_EQ(game::Session::Of(w).scene, Scene::GAMEPLAY);
    EXPECT_EQ(session().map, 2);
    EXPECT_EQ(session().score, 0);
}

TEST_F(ScreenFlowTest, RocketsBoughtBeforeALevelArriveAndItsCompletionLightsThePathOn) {
    gm().ChangeCoin(300);
    ASSERT_TRUE(Until([&] { return HomeShown(); }, 5));
    ASSERT_EQ(gm().coin, 300);
    Tap("BtnClassic");
    ASSERT_EQ(game::Session::Of(w).scene, Scene::SELECTLEVEL);
    EXPECT_TRUE(Find("Level1")->interactable());
    for (int n = 2; n <= 30; ++n)
        EXPECT_FALSE(Find(("Level" + std::to_string(n)).c_str())->interactable()) << n;

    Tap("Level1");
    engine::GameObject* shop = w.Find("PanelShop");
    ASSERT_NE(shop, nullptr) << "the pre-level shop opens";
    Tap(shop->FindDeep("Rocket"));  // select the rocket, then two bought and one returned
    Tap("BtnPlus");
    Tap("BtnPlus");
    // Two rockets at 100 each leave 300 - 200 = 100, which equals the price but does not exceed
    // it, so the plus button locks.
    EXPECT_EQ(gm().coin, 100);
    EXPECT_EQ(game::ReadKey(w, game::keys::BonusKey(game::TypeBonus::Rocket)), 2);
    EXPECT_FALSE(Find("BtnPlus")->interactable()) << "the purse no longer exceeds the price";
    Tap("BtnMinus");
    // Giving one back returns the full price: 100 + 100 = 200.
    EXPECT_EQ(gm().coin, 200);
    EXPECT_EQ(Text("PanelShop", "txtCount", "Rocket"), "x1");
    // The usual stock, read before the start so that the bought rocket shows as one more.
    const int32_t rockets = gm().config.Rocket;
    Tap("BtnStart");
    ASSERT_EQ(game::Session::Of(w).scene, Scene::GAMEPLAY);
    const game::SavedKey& bought = game::keys::BonusKey(game::TypeBonus::Rocket);
    ASSERT_TRUE(Until([&] { return game::ReadKey(w, bought) == 0; }, 30)) << "used up at the level start";
    EXPECT_EQ(session().rocket, rockets + 1) << "the rocket bought arrives";

    ASSERT_TRUE(Until([&] { return Open(session().panelComplete); }, 300));
    const engine::AdService* ads = engine::AdService::Of(w);
    ASSERT_TRUE(Until([&] { return !ads || !ads->IsShowingFullScreen(); }, 1));
    // Searched within this panel because the pause panel has a BtnHome too.
    Tap(session().panelComplete->FindDeep("BtnHome"));
    ASSERT_EQ(game::Session::Of(w).scene, Scene::HOME);
    Tap("BtnClassic");
    ASSERT_EQ(game::Session::Of(w).scene, Scene::SELECTLEVEL);
    EXPECT_TRUE(Find("Level2")->interactable());
    EXPECT_FALSE(Find("Level3")->interactable());
    // The path is lit up to button 3, dim beyond.
    const game::Lines& lines = *w.Find("Lines")->GetComponent<game::Lines>();
    const engine::Vec3 third = Find("Level3")->gameObject().position();
    // Ends as the index of the first dim dash. Each lit dash must lie farther than kReach from
    // button 3 and the first dim one nearer, which pins the end of the light to that button.
    size_t lit = 0;
    for (size_t i = 0; i < lines.dashes().size(); ++i) {
        const engine::Vec3 p = lines.Place(i);
        if (!lines.IsLit(i)) break;
        lit = i + 1;
        EXPECT_GT(std::hypot(p.x - third.x, p.y - third.y), game::Lines::kReach) << i;
    }
    ASSERT_LT(lit, lines.dashes().size());
    const engine::Vec3 firstDim = lines.Place(lit);
    EXPECT_LT(std::hypot(firstDim.x - third.x, firstDim.y - third.y), game::Lines::kReach)
        << "the lit part ends at button 3";
    // No dash after the first dim one may be lit, so the light has no gaps.
    for (size_t i = lit; i < lines.dashes().size(); ++i) EXPECT_FALSE(lines.IsLit(i)) << i;
}

TEST_F(ScreenFlowTest, ALostShipContinuesForCoinsThenPausesAndGoesHome) {
    ASSERT_TRUE(Until([&] { return HomeShown(); }, 5));
    Tap("BtnEndless");
    ASSERT_EQ(game::Session::Of(w).scene, Scene::GAMEPLAY);
    game::PlayerController* ship = game::PlayerController::In(w);
    ASSERT_TRUE(Until([&] { return game::Session::Of(w).state == StateGame::PLAY && !ship->isSafe(); }, 30));
    session().AddScore(40);
    // The loss of three levels below ends at 2, so the ship held 5 here: 1 to begin with and these
    // 4.
    session().AddBullet(4);
    // Exactly the price of the continue, so the purse must be at 0 after BtnBuyCoin.
    gm().ChangeCoin(500);
    // SetUp made the ship invincible; this has to be off before OnHit can end the run.
    game::Session::Of(w).invincible = false;
    ship->OnHit();
    ASSERT_TRUE(Until([&] { return Open(session().panelGameOver); }, 5));
    EXPECT_EQ(game::Session::Of(w).state, StateGame::GAMEOVER);
    // The game-over interstitial: the bot closes it at once.
    const engine::AdService* ads = engine::AdService::Of(w);
    ASSERT_TRUE(ads && ads->IsShowingFullScreen());
    // 0.1 s is 6 frames.
    ASSERT_TRUE(Until([&] { return !ads->IsShowingFullScreen(); }, 0.1f));
    EXPECT_EQ(w.timeScale(), 0);

    Tap("BtnContinue");
    Tap("BtnBuyCoin");
    EXPECT_FALSE(Open(session().panelGameOver));
    EXPECT_EQ(game::Session::Of(w).state, StateGame::PLAY);
    EXPECT_EQ(gm().coin, 0);
    EXPECT_EQ(session().bullet, 2);  // endless: three weapon levels lost
    EXPECT_EQ(session().score, 40);
    // After the continue the ship is safe for a while; the test waits that out before it looks at
    // isDie.
    ASSERT_TRUE(Until([&] { return !ship->isSafe(); }, 10));
    EXPECT_FALSE(game::Session::Of(w).isDie);

    engine::Input& in = *engine::Input::Get(w);
    in.FeedKey(engine::Key::Escape, true);
    Frames(1);
    // Let go after one frame, so the key counts as one press; two more frames give the panel time
    // to open.
    in.FeedKey(engine::Key::Escape, false);
    Frames(2);
    ASSERT_TRUE(Open(session().panelPause));
    EXPECT_EQ(w.timeScale(), 0);
    // The bot plays on after the continue: what it caught and scored since counts too.
    const int32_t purse = gm().coin;
    const int32_t score = session().score;
    ASSERT_GE(score, 40);
    Tap("BtnHome");
    EXPECT_EQ(game::Session::Of(w).scene, Scene::HOME);
    // With a score of 41 the purse would grow by 20, as the half is rounded down.
    EXPECT_EQ(gm().coin, purse + score / 2);  // the endless run's reward on the way home: half the score
}

}  // namespace
}  // namespace app
