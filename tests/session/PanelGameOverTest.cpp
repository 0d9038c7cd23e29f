// The game-over panel and the continue offer: the scores shown, the continue
// for coins by mode and purse, the tap outside the dialog, the keys of the two
// panels, restart and home.

#include <gtest/gtest.h>

#include "level/LevelState.h"
#include "session/PanelTestWorld.h"
#include "shell/SavedKeys.h"
#include "shell/Session.h"

namespace game {
namespace {

using testing_panels::PanelWorld;

// Ends a run by switching the session to GAMEOVER, then drives the game-over panel and the
// continue offer that opens on top of it. Paying or watching a video resumes the run where it
// stood, while restart and home abandon it. The two panels are separate objects and the lower one
// stays open under the offer, so the checks ask about both. Tests call Start themselves, since
// some need an endless run, and Die comes after the score, coins and weapon are set.
class PanelGameOverTest : public ::testing::Test {
  protected:
    PanelWorld world;
    PanelGameOver& over = *world.panels.gameOver;
    PanelMoreLive& more = *world.panels.moreLive;
    GamePlayManager& s = world.session;

    void Start(bool endless = false) { ASSERT_TRUE(world.Start(1, endless)); }
    // Changes the state without touching the hearts, so a test that needs them at 0 has to take
    // them away itself.
    void Die() { s.ChangeState(StateGame::GAMEOVER); }
};

TEST_F(PanelGameOverTest, ShowsTheScoreAndTheStoredHighScoreWithoutUpdatingIt) {
    Start();
    // Below the score of 9 on purpose: if this panel saved high scores, as the level-complete one
    // does, the 5 would turn into 9.
    world.level.store->SetInt("high", 5);
    s.AddScore(9);
    Die();
    EXPECT_TRUE(world.Shown(&over));
    EXPECT_EQ(world.w.timeScale(), 0);
    EXPECT_EQ(world.Text(over.txtScore), "Score: 9");
    EXPECT_EQ(world.Text(over.txtHighScore), "High Score: 5");
    EXPECT_EQ(ReadKey(*world.level.store, keys::High), 5);
}

TEST_F(PanelGameOverTest, AControllerWorksTheGameOverPanelAndTheOffer) {
    Start();
    // Enough for one continue at 500, which leaves the 100 checked at the end.
    world.gm.coin = 600;
    Die();
    world.Key(engine::Key::PadA);  // continue: the offer opens
    ASSERT_TRUE(world.Shown(&more));
    world.Key(engine::Key::PadB);  // closes the offer only
    EXPECT_FALSE(world.Shown(&more));
    EXPECT_TRUE(world.Shown(&over));
    // The same button means two things in turn: the first press opens the offer from the game-over
    // panel, the second goes to the offer now on top and pays.
    world.Key(engine::Key::PadA);
    world.Key(engine::Key::PadA);  // pays
    EXPECT_FALSE(world.Shown(&over));
    EXPECT_EQ(world.gm.coin, 100);
    EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
}

TEST_F(PanelGameOverTest, ContinueForCoinsByModeAndPurse) {
    struct Case {
        bool endless;
        int32_t weapon, coins;
        bool continues;
        int32_t weaponAfter, coinsAfter;
    };
    // An endless continue halves the weapon, rounding down: 5 becomes 2, and 2 becomes 1. A
    // campaign continue keeps it. The price is 500, so exactly 500 is enough and leaves 0, while
    // 499 is refused and changes neither coins nor weapon.
    const Case cases[] = {
        {true, 5, 800, true, 2, 300}, {true, 2, 800, true, 1, 300},   {false, 5, 800, true, 5, 300},
        {false, 3, 500, true, 3, 0},  {false, 3, 499, false, 3, 499}, {true, 1, 0, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.endless << " " << c.weapon << " " << c.coins);
        Start(c.endless);
        s.AddScore(11);
        s.AddRocket(1);
        const int32_t health = s.health;
        // Set past the first wave, so a continue that restarted the level would show up as wave 1.
        LevelState::Of(world.w).currentWave = 2;
        s.bullet = c.weapon;
        world.gm.coin = c.coins;
        Die();
        world.Tap(over.btnContinues);
        ASSERT_TRUE(world.Shown(&more));
        EXPECT_TRUE(world.Shown(&over));  // stays open under the offer
        EXPECT_EQ(more.btnBuyCoin->interactable(), c.coins >= PanelMoreLive::kPrice);
        EXPECT_EQ(world.Text(more.txtPurse), "Coin: " + std::to_string(c.coins));
        // The text gives the price minus the purse, in the singular for 500 - 499 = 1. It is empty
        // when the purse covers the price.
        EXPECT_EQ(world.Text(more.txtMissing), c.coins == 499 ? "NEED 1 MORE COIN"
                                               : c.coins == 0 ? "NEED 500 MORE COINS"
                                                              : "");
        // Pressed in the refused rows too: a greyed button must leave the panels, the purse and
        // the state as they were.
        world.Tap(more.btnBuyCoin);
        EXPECT_EQ(world.Shown(&more), !c.continues);
        EXPECT_EQ(world.Shown(&over), !c.continues);
        EXPECT_EQ(s.bullet, c.weaponAfter);
        EXPECT_EQ(world.gm.coin, c.coinsAfter);
        if (c.continues) {
            EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
            EXPECT_EQ(world.w.timeScale(), 1);
            EXPECT_EQ(s.score, 11);
            EXPECT_EQ(s.rocket, 1);
            EXPECT_EQ(s.health, health);
            EXPECT_EQ(LevelState::Of(world.w).currentWave, 2);  // the wave in progress goes on
        } else {
            EXPECT_EQ(Session::Of(world.w).state, StateGame::GAMEOVER);
        }
        // A refused row leaves both panels open, and the next row starts another level in the same
        // world.
        Hide(&more);
        Hide(&over);
    }
}

TEST_F(PanelGameOverTest, AContinueGivesBackOneHeartUnderTheRelaxedRuleOnly) {
    // The loop value is both the saved setting and the hearts expected afterwards: 0 gives none
    // back, 1 gives one.
    for (int32_t relaxed : {0, 1}) {
        SCOPED_TRACE(relaxed);
        Start();
        WriteKey(*world.level.store, keys::RelaxedHearts, relaxed);
        // Takes away exactly what is left, so any heart found after the continue came from the
        // continue.
        s.AddHealth(-s.health);  // the hearts ran out
        world.gm.coin = 500;
        Die();
        world.Tap(over.btnContinues);
        world.Tap(more.btnBuyCoin);
        EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
        EXPECT_EQ(s.health, relaxed);
    }
}

TEST_F(PanelGameOverTest, TheVideoButtonDoesNothingWithoutAVideoService) {
    Start();
    Die();
    // Calls the handler without a pointer press, so Settle has to run out the press feedback
    // before the offer can be tapped.
    over.ClickContinues(&over.btnContinues->gameObject());
    world.Settle();
    world.Tap(more.btnShowVideo);
    EXPECT_TRUE(world.Shown(&more));
    EXPECT_EQ(Session::Of(world.w).state, StateGame::GAMEOVER);
}

TEST_F(PanelGameOverTest, ARewardedVideoContinuesOnlyWhenWatchedToTheEnd) {
    Start();
    // Keeps the callback the offer hands over, so the test decides when the video ends and whether
    // it was watched through.
    std::function<void(bool)> pending;
    more.showRewardedVideo = [&](std::function<void(bool)> done) { pending = std::move(done); };
    bool loaded = false;
    // Captures the flag by reference, so setting it later changes the answer without installing a
    // new function.
    more.videoReady = [&] { return loaded; };
    Die();
    more.ShowPanel();
    EXPECT_FALSE(more.btnShowVideo->interactable());  // dimmed until a video has loaded
    loaded = true;
    // One frame is enough, without reopening the offer: it asks for readiness while it is open,
    // not just when shown.
    world.level.app.RunFrames(1);
    EXPECT_TRUE(more.btnShowVideo->interactable());
    world.Tap(more.btnShowVideo);
    ASSERT_TRUE(pending);
    // An aborted video leaves the offer open and its button usable. The next tap stores a new
    // callback, which then reports success.
    pending(false);
    EXPECT_TRUE(world.Shown(&more));
    world.Tap(more.btnShowVideo);
    pending(true);
    EXPECT_FALSE(world.Shown(&more));
    EXPECT_FALSE(world.Shown(&over));
    EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
}

TEST_F(PanelGameOverTest, ATapOutsideTheDialogClosesOnlyTheOffer) {
    Start();
    world.gm.coin = 600;
    Die();
    more.ShowPanel();
    world.Tap(engine::Vec2{120, 900});  // on the dialog, away from its buttons
    EXPECT_TRUE(world.Shown(&more));
    world.Tap(engine::Vec2{30, 1240});  // the dimmed corner
    EXPECT_FALSE(world.Shown(&more));
    EXPECT_TRUE(world.Shown(&over));
    // The purse could have paid, so an unchanged 600 shows that neither tap bought a continue.
    EXPECT_EQ(world.gm.coin, 600);
    EXPECT_EQ(world.w.timeScale(), 0);
}

TEST_F(PanelGameOverTest, EscapeClosesTheOfferWithoutLeavingTheGameOverPanel) {
    Start();
    Die();
    world.Key(engine::Key::C);
    ASSERT_TRUE(world.Shown(&more));
    world.Key(engine::Key::Escape);
    EXPECT_FALSE(world.Shown(&more));
    EXPECT_TRUE(world.Shown(&over));
    EXPECT_EQ(Session::Of(world.w).scene, Scene::GAMEPLAY);
    // With the offer gone, the same key now reaches the game-over panel, where it leads home.
    world.Key(engine::Key::Escape);
    EXPECT_EQ(Session::Of(world.w).scene, Scene::HOME);
}

TEST_F(PanelGameOverTest, RestartStartsTheLevelAgainFromItsLoadingScreen) {
    Start();
    s.AddScore(40);
    Die();
    world.Tap(over.btnRestart);
    EXPECT_FALSE(world.Shown(&over));
    EXPECT_TRUE(world.level.loadingShown());
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(world.w.timeScale(), 1);
    // The loading screen has to go before the state is checked. The ASSERT ends the test if it is
    // still up at the limit.
    ASSERT_TRUE(world.level.app.RunUntil([&] { return !world.level.loadingShown(); }, 30));
    EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
}

TEST_F(PanelGameOverTest, HomeFromAnEndlessRunPaysTheEndlessReward) {
    Start(/*endless=*/true);
    s.AddScore(7);
    Die();
    world.Tap(over.btnHome);
    EXPECT_FALSE(world.Shown(&over));
    EXPECT_EQ(Session::Of(world.w).scene, Scene::HOME);
    // Half of 7, rounded down, as on the level-complete panel, though here it is leaving the run
    // that pays.
    EXPECT_EQ(world.gm.coin, 3);
}

// With no coins and no video both offers are grey; the offer itself still leads home or plays the
// level again, by press or key, and closes the game-over panel under it.
TEST_F(PanelGameOverTest, TheOfferWithNothingUsableStillGoesHomeOrRestarts) {
    struct Case {
        const char* what;
        bool home;
        bool byKey;
    };
    for (const Case c : {Case{"HOME pressed", true, false}, Case{"RESTART pressed", false, false},
                         Case{"H", true, true}, Case{"R", false, true}}) {
        SCOPED_TRACE(c.what);
        // A world for each row, because going home or restarting leaves the old one on another
        // screen or still loading. The fixture's own world is not used here.
        PanelWorld w;
        ASSERT_TRUE(w.Start(1, false));
        PanelMoreLive& offer = *w.panels.moreLive;
        w.gm.coin = 0;
        w.session.ChangeState(StateGame::GAMEOVER);
        offer.ShowPanel();
        ASSERT_TRUE(w.Shown(&offer));
        EXPECT_FALSE(offer.btnBuyCoin->interactable());
        EXPECT_FALSE(offer.btnShowVideo->interactable());
        if (c.byKey) {
            w.Key(c.home ? engine::Key::H : engine::Key::R);
        } else {
            w.Tap(c.home ? offer.btnHome : offer.btnRestart);
        }
        EXPECT_FALSE(w.Shown(&offer));
        EXPECT_FALSE(w.Shown(w.panels.gameOver));
        if (c.home) {
            EXPECT_EQ(Session::Of(w.w).scene, Scene::HOME);
        } else {
            EXPECT_EQ(Session::Of(w.w).scene, Scene::GAMEPLAY);
            // Distinguishes a restart from staying put, since the scene is GAMEPLAY in both cases.
            EXPECT_TRUE(w.level.loadingShown());
        }
    }
}

TEST_F(PanelGameOverTest, AScreenChangeUnderThePanelsClosesThemForGood) {
    Start();
    world.gm.coin = 600;
    Die();
    more.ShowPanel();
    // Changes the screen directly rather than through a panel button, so no button handler gets to
    // close the panels.
    world.gm.ChangeState(Scene::HOME);
    Start();
    // Asks for activeSelf because Shown also gives false when just a parent is inactive. A panel
    // hidden that way would reappear along with its parent.
    EXPECT_FALSE(over.gameObject().activeSelf());
    EXPECT_FALSE(more.gameObject().activeSelf());
    EXPECT_EQ(world.gm.coin, 600);
    EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
}

}  // namespace
}  // namespace game
