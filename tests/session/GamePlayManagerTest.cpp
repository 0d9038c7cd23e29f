// The session on a headless gameplay screen: a new session's counters, the
// counter rules, the weapon-bonus rules, the win sequence and its timing, the
// pause (also on focus loss), game over, and what showing and hiding the
// session does.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "level/LevelState.h"
#include "level/LevelTestWorld.h"
#include "session/HudPips.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Session.h"

namespace game {
namespace {

using testing_level::LevelWorld;

// Drives a session through its own calls, posted events, scene changes and focus input, then reads
// back counters, texts, panels, state and time scale. A map must be written before its level
// starts. The play state lives in Session and the wave and boss numbers in LevelState, both
// reached through the world and shared with the manager, so tests set them directly to arrange a
// situation. Closing a panel by hand takes two steps, hiding it and putting the state back to
// PLAY, because the test stands in for the panel's button.
class SessionTest : public ::testing::Test {
  protected:
    // Declared before s, which refers to the session inside it.
    LevelWorld world;
    GamePlayManager& s = world.session();

    void StartPlain(int level = 1, bool endless = false) {
        // Two waves, split by the semicolon line, so that the first is not the last.
        world.WriteMap(level, "[0,1,0,0,0,1,1]\n;\n[0,1,0,0,0,1,1]\n");
        ASSERT_TRUE(world.StartLevel(level, endless));
    }
    std::string Text(const engine::Handle<engine::Text>& t) const { return t->text(); }
};

TEST_F(SessionTest, ANewSessionShowsTheStartingCountersAndPlaysOnceLoaded) {
    world.WriteMap(4, "[0,1,0,0,0,1,1]\n");
    world.gm->level = 4;
    world.gm->ChangeState(Scene::GAMEPLAY);
    // Read without running a frame: the change of scene itself must reset the counters and fill in
    // the texts.
    EXPECT_EQ(Text(s.txtHealth), "5");
    EXPECT_EQ(Text(s.txtRocket), "0");
    EXPECT_EQ(Text(s.txtMana), "0");
    EXPECT_EQ(Text(s.txtBullet), "1");
    EXPECT_EQ(Text(s.txtScore), "Score: 0");
    EXPECT_EQ(Text(s.txtMap), "Map: 4");
    EXPECT_TRUE(s.txtMap->enabled());
    EXPECT_EQ(s.typeBullet, TypeBullet::Bullet1);
    EXPECT_EQ(s.pipsBullet->count(), 1);
    EXPECT_EQ(Session::Of(world.w).state, StateGame::LOADING);
    ASSERT_TRUE(world.app.RunUntil([&] { return !world.loadingShown(); }, 30));
    EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
}

TEST_F(SessionTest, TheMapNumberIsHiddenInEndlessMode) {
    StartPlain(1, /*endless=*/true);
    EXPECT_FALSE(s.txtMap->enabled());
}

TEST_F(SessionTest, ManaTurnsIntoOneRocketPerCall) {
    StartPlain();
    // 25 mana buy a rocket, so 30 leave 5.
    s.AddMana(30);
    EXPECT_EQ(s.rocket, 1);
    EXPECT_EQ(s.mana, 5);
    EXPECT_EQ(Text(s.txtMana), "5");
    EXPECT_EQ(Text(s.txtRocket), "1");

    // The fields are written directly to start the next sum from zero; 60 gives one rocket and
    // leaves 35, although 35 would pay for another.
    s.rocket = 0;
    s.mana = 0;
    s.AddMana(60);
    EXPECT_EQ(s.rocket, 1);
    EXPECT_EQ(s.mana, 35);
    // Adding nothing still runs the exchange: the 35 left over become a second rocket and 10 mana.
    s.AddMana(0);
    EXPECT_EQ(s.rocket, 2);
    EXPECT_EQ(s.mana, 10);
    EXPECT_EQ(s.pipsMana->count(), 2);  // 10 of 25 on five pips
}

TEST_F(SessionTest, HealthNeverGoesBelowZeroAndTheWeaponLevelNeverBelowOne) {
    StartPlain();
    s.health = 0;
    s.AddHealth(-1);
    EXPECT_EQ(s.health, 0);
    EXPECT_EQ(Text(s.txtHealth), "0");
    // 0 + 2 - 1 gives 1, so the earlier loss at zero left no hidden debt.
    s.AddHealth(2);
    s.AddHealth(-1);
    EXPECT_EQ(s.health, 1);

    struct Case {
        int level, delta, expect;
    };
    // The floor applies to the result: 2 - 3 would be -1 and becomes 1, and a level of 0 is lifted
    // to 1 even by a change of 0.
    for (const Case c : {Case{2, -3, 1}, Case{0, 0, 1}, Case{2, 1, 3}, Case{1, -1, 1}}) {
        SCOPED_TRACE(c.level * 10 + c.delta);
        s.bullet = c.level;
        s.AddBullet(c.delta);
        EXPECT_EQ(s.bullet, c.expect);
        EXPECT_EQ(Text(s.txtBullet), std::to_string(c.expect));
        EXPECT_EQ(s.pipsBullet->count(), c.expect);
    }
    s.AddScore(7);
    // Unlike health and weapon level, rockets have no floor here: 0 - 3 stays -3.
    s.AddRocket(-3);
    EXPECT_EQ(Text(s.txtScore), "Score: 7");
    EXPECT_EQ(s.rocket, -3);
}

TEST_F(SessionTest, WeaponBonusesRaiseTheLevelOrSwitchTheKind) {
    StartPlain();
    PlayerController* ship = PlayerController::In(world.w);
    ASSERT_NE(ship, nullptr);
    struct Case {
        int level;
        TypeBullet caught;
        int expectLevel;
        TypeBullet expectKind;
        bool maxBullet;
    };
    // Each row starts with Bullet2 in hand. Catching the same kind adds a level; another kind
    // replaces it and keeps the level; BulletAll adds a level and keeps the kind. Power leaves
    // level and kind alone and sets the ship's isMaxBullet, except at level 0, where it only
    // brings the weapon back to 1.
    const Case cases[] = {
        {3, TypeBullet::Bullet2, 4, TypeBullet::Bullet2, false},
        {3, TypeBullet::Bullet3, 3, TypeBullet::Bullet3, false},
        {3, TypeBullet::BulletAll, 4, TypeBullet::Bullet2, false},
        {3, TypeBullet::Power, 3, TypeBullet::Bullet2, true},
        {0, TypeBullet::Power, 1, TypeBullet::Bullet2, false},  // a dead weapon comes back at 1
        {0, TypeBullet::Bullet3, 1, TypeBullet::Bullet3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.caught) + 10 * c.level);
        // Level, kind and flag are set again for each row, so no row depends on the one before.
        s.bullet = c.level;
        s.typeBullet = TypeBullet::Bullet2;
        ship->isMaxBullet = false;
        // The listener runs inside PostEvent, so the results can be read on the next lines without
        // a frame.
        PostEvent(world.w, EventID::Bullet, c.caught);
        EXPECT_EQ(s.bullet, c.expectLevel);
        EXPECT_EQ(s.typeBullet, c.expectKind);
        EXPECT_EQ(ship->isMaxBullet, c.maxBullet);
        EXPECT_EQ(Text(s.txtBullet), std::to_string(c.expectLevel));
    }
    s.bullet = 2;
    PostEvent(world.w, EventID::Bullet);  // no weapon kind: ignored
    EXPECT_EQ(s.bullet, 2);
}

TEST(ShowWin, OpensTheLevelCompletePanelNineSecondsAfterABossAndFourWithout) {
    struct Case {
        int32_t boss;
        float wait;
    };
    // An idBoss of 0 means the level has a boss, -1 that it has none. wait is the time until the
    // state changes; the panel follows 2 s later, which makes 7 + 2 = 9 and 2 + 2 = 4.
    for (const Case c : {Case{0, 7}, Case{-1, 2}}) {
        SCOPED_TRACE(c.boss);
        LevelWorld world;
        world.WriteMap(1, "[0,1,0,0,0,1,1]\n;\n[0,1,0,0,0,1,1]\n");
        ASSERT_TRUE(world.StartLevel(1));
        LevelState::Of(world.w).idBoss = c.boss;
        world.session().ChangeState(StateGame::NEXTLEVEL);
        // The request only starts the sequence; play goes on through the wait.
        EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
        world.Run(c.wait - 0.05f);
        EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
        world.Run(0.1f);
        EXPECT_EQ(Session::Of(world.w).state, StateGame::NEXTLEVEL);
        // This reaches wait + 1.9 s, with the panel still shut; the next step reaches wait + 2 s.
        // With a boss that is 8.9 s and 9 s.
        world.Run(1.85f);
        EXPECT_FALSE(world.panelComplete->activeSelf());
        world.Run(0.1f);
        EXPECT_TRUE(world.panelComplete->activeSelf());
        EXPECT_EQ(world.w.timeScale(), 0);
        // By now the sequence has brought the ship to the middle of the field.
        EXPECT_NEAR(PlayerController::In(world.w)->gameObject().position().Magnitude(), 0, 1e-4f);
        EXPECT_FALSE(world.session().isWinRunning());
    }
}

TEST_F(SessionTest, ASecondLevelCompleteRequestDuringTheWinStartsNoSecondOne) {
    StartPlain();
    LevelState::Of(world.w).idBoss = 0;
    s.ChangeState(StateGame::NEXTLEVEL);  // the boss, at once
    world.Run(2.5f);
    s.ChangeState(StateGame::NEXTLEVEL);  // the watcher, after the boss's death routine
    // 2.5 + 6.55 = 9.05 s, just past the first request's 9 s. Had the second request restarted the
    // sequence, the panel would not open before 11.5 s.
    world.Run(6.55f);
    ASSERT_TRUE(world.panelComplete->activeSelf());
    // The open panel holds time at zero, so it has to be hidden before more game time can pass.
    Hide(world.panelComplete);
    Session::Of(world.w).state = StateGame::PLAY;
    // Runs on to about 19 s, well past 11.5 s, so a second sequence lying in wait would show
    // itself.
    world.Run(10);
    EXPECT_FALSE(world.panelComplete->activeSelf());
    EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
    EXPECT_FALSE(s.isWinRunning());
    s.ChangeState(StateGame::NEXTLEVEL);  // a later level's request starts anew
    EXPECT_TRUE(s.isWinRunning());
}

TEST_F(SessionTest, NextLevelInEndlessModeOpensNoPanelAndKeepsTheState) {
    StartPlain(1, /*endless=*/true);
    s.ChangeState(StateGame::NEXTLEVEL);  // wave 1 of 2: the loader goes on with this map
    // Longer than either win sequence, with or without a boss, so one started by mistake would
    // have opened its panel.
    world.Run(10);
    EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
    EXPECT_FALSE(s.isWinRunning());
    EXPECT_FALSE(world.panelComplete->activeSelf());
    EXPECT_EQ(LevelState::Of(world.w).idMap, 1);
}

TEST_F(SessionTest, PauseFreezesPlayAndResumingRestoresIt) {
    StartPlain();
    s.ChangeState(StateGame::PAUSE);
    EXPECT_EQ(Session::Of(world.w).state, StateGame::PAUSE);
    EXPECT_TRUE(world.panelPause->activeSelf());
    EXPECT_EQ(world.w.timeScale(), 0);
    // World time is scaled time, so at scale 0 it must stay exactly the same over 30 frames.
    const double t = world.w.time();
    world.app.RunFrames(30);
    EXPECT_EQ(world.w.time(), t);

    Hide(world.panelPause);  // the pause panel's resume button
    Session::Of(world.w).state = StateGame::PLAY;
    EXPECT_EQ(world.w.timeScale(), 1);
    world.app.RunFrames(1);
    EXPECT_GT(world.w.time(), t);
}

TEST_F(SessionTest, LosingFocusPausesOnlyWhilePlaying) {
    engine::Input& in = engine::Input::Install(world.w);
    world.WriteMap(1, "[0,1,0,0,0,1,1]\n");
    world.gm->ChangeState(Scene::GAMEPLAY);
    // The state alone cannot decide about the pause, as it is already PLAY while the loading
    // screen still covers the field.
    world.app.RunFrames(2);  // the ship's first frame: PLAY, under the loading screen
    ASSERT_TRUE(world.loadingShown());
    in.FeedFocus(false);
    world.app.RunFrames(1);
    EXPECT_FALSE(world.panelPause->activeSelf());
    // The focus must be back before loading ends; a loss that lasts until then pauses the game, as
    // the next test shows.
    in.FeedFocus(true);
    ASSERT_TRUE(world.app.RunUntil([&] { return !world.loadingShown(); }, 30));

    // Losing focus now must not replace the game-over state and panel with the pause.
    s.ChangeState(StateGame::GAMEOVER);
    in.FeedFocus(false);
    world.app.RunFrames(1);
    EXPECT_EQ(Session::Of(world.w).state, StateGame::GAMEOVER);
    EXPECT_FALSE(world.panelPause->activeSelf());

    Hide(world.panelGameOver);
    Session::Of(world.w).state = StateGame::PLAY;
    // A frame with the focus back comes first, so that the next feed is a fresh loss, this time
    // during play.
    in.FeedFocus(true);
    world.app.RunFrames(1);
    in.FeedFocus(false);
    world.app.RunFrames(1);
    EXPECT_EQ(Session::Of(world.w).state, StateGame::PAUSE);
    EXPECT_TRUE(world.panelPause->activeSelf());
    EXPECT_EQ(world.w.timeScale(), 0);
}

TEST_F(SessionTest, FocusLostUnderTheLoadingScreenPausesOnceItGoes) {
    // A phone turned sideways (the page covers the game) while the level loads: play must not
    // start behind the cover.
    engine::Input& in = engine::Input::Install(world.w);
    world.WriteMap(1, "[0,1,0,0,0,1,1]\n");
    world.gm->ChangeState(Scene::GAMEPLAY);
    world.app.RunFrames(2);
    ASSERT_TRUE(world.loadingShown());
    in.FeedFocus(false);
    ASSERT_TRUE(world.app.RunUntil([&] { return !world.loadingShown(); }, 30));
    // One frame more, for the pause to follow once the loading screen has gone.
    world.app.RunFrames(1);
    EXPECT_EQ(Session::Of(world.w).state, StateGame::PAUSE);
    EXPECT_TRUE(world.panelPause->activeSelf());

    // Resumed with the focus back: play goes on and stays.
    in.FeedFocus(true);
    Hide(world.panelPause);
    Session::Of(world.w).state = StateGame::PLAY;
    // Several frames, to show that the earlier loss of focus is used up and does not pause again.
    world.app.RunFrames(10);
    EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
}

TEST_F(SessionTest, ThePauseButtonPausesAfterItsPressFeedback) {
    StartPlain();
    engine::GameObject* button = s.gameObject().FindDeep("BtnPause");
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::Button>()->Click();
    // The click alone changes nothing yet; the pause comes after the button's feedback, within the
    // next 0.25 s.
    EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
    world.app.RunFor(0.25f);
    EXPECT_EQ(Session::Of(world.w).state, StateGame::PAUSE);
    EXPECT_TRUE(world.panelPause->activeSelf());
}

TEST_F(SessionTest, GameOverOpensItsPanelAtTimeScaleZero) {
    StartPlain();
    s.ChangeState(StateGame::GAMEOVER);
    EXPECT_EQ(Session::Of(world.w).state, StateGame::GAMEOVER);
    EXPECT_TRUE(world.panelGameOver->activeSelf());
    EXPECT_EQ(world.w.timeScale(), 0);
}

TEST_F(SessionTest, LoadingResetsCountersHidesThePanelsAndClearsTheField) {
    StartPlain();
    // Long enough for the loader to bring out its first enemy, so there is something on the field
    // to clear.
    world.Run(2.1f);
    ASSERT_EQ(world.ActiveChildren(world.loaderObj()), 1);
    int disables = 0;
    // Registered after the level has started, so only the event sent by the later LOADING is
    // counted, and it must come exactly once.
    RegisterListener(&s, EventID::Disable, [&](const engine::Value&) { ++disables; });
    s.AddScore(40);
    s.AddBullet(3);
    // Game over opens a panel and stops time, which gives LOADING both to undo.
    s.ChangeState(StateGame::GAMEOVER);
    s.ChangeState(StateGame::LOADING);
    EXPECT_EQ(Session::Of(world.w).state, StateGame::LOADING);
    EXPECT_EQ(Text(s.txtScore), "Score: 0");
    EXPECT_EQ(s.bullet, 1);
    EXPECT_FALSE(world.panelGameOver->activeSelf());
    EXPECT_EQ(world.w.timeScale(), 1);
    EXPECT_EQ(disables, 1);
    // The loader's routines are stopped: the wave is never judged cleared.
    world.KillAll();
    // Play is switched back on so that a loader still running would have its chance to move on to
    // the map's second wave.
    Session::Of(world.w).state = StateGame::PLAY;
    world.Run(5);
    EXPECT_EQ(LevelState::Of(world.w).currentWave, 1);
}

TEST_F(SessionTest, HidingTheSessionHidesTheFieldAndDropsAPendingWin) {
    int shown = 0, hidden = 0;
    // The hooks are set before the level starts, because showing the session calls showBanner.
    s.showBanner = [&] { ++shown; };
    s.hideBanner = [&] { ++hidden; };
    StartPlain();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(world.parts.gamePlay->gameObject().activeSelf());
    s.ChangeState(StateGame::NEXTLEVEL);
    // Leaves while the win is still waiting; the 10 s below outlast the longest win sequence, so
    // one that survived would open the panel.
    world.gm->ChangeState(Scene::HOME);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(world.parts.gamePlay->gameObject().activeSelf());
    EXPECT_FALSE(s.isWinRunning());
    world.Run(10);
    EXPECT_FALSE(world.panelComplete->activeSelf());
}

}  // namespace
}  // namespace game
