// The pause panel and the settings panel: resume, again and home; the sound
// and music switches they show and flip; keys; and a screen change closing an
// open pause panel for good.

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "session/PanelTestWorld.h"
#include "shell/SavedKeys.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "shell/SoundManager.h"

namespace game {
namespace {

using testing_panels::PanelWorld;

// Pauses a running level and leaves the pause panel by button, key or controller, then does the
// same kind of checks on a settings panel built separately. Pausing goes through the session
// state, which shows the panel and stops time, and resuming has to undo both. The switches are
// checked twice over, by the sprite they show and by the value saved in the store. The settings
// tests use no fixture because they need no running level.
class PanelPauseTest : public ::testing::Test {
  protected:
    PanelWorld world;
    PanelPause& pause = *world.panels.pause;
    GamePlayManager& s = world.session;

    void SetUp() override { ASSERT_TRUE(world.Start()); }
    void Pause() { s.ChangeState(StateGame::PAUSE); }
};

TEST_F(PanelPauseTest, ResumeHidesThePanelAndPlaysOn) {
    s.AddScore(5);
    Pause();
    ASSERT_TRUE(world.Shown(&pause));
    EXPECT_EQ(world.w.timeScale(), 0);
    world.Tap(pause.btnResume);
    EXPECT_FALSE(world.Shown(&pause));
    EXPECT_EQ(world.w.timeScale(), 1);
    EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
    EXPECT_EQ(s.score, 5);
}

TEST_F(PanelPauseTest, KeysResumeButNotInTheFrameThatPaused) {
    engine::Input& in = *engine::Input::Get(world.w);
    // Both the ship and the pause panel listen for keys. If the panel also took the press that
    // opened it, it would close again at once and the check after Settle would find it hidden.
    in.FeedKey(engine::Key::Escape, true);
    world.level.app.RunFrames(1);  // the ship's key pauses in this frame
    in.FeedKey(engine::Key::Escape, false);
    world.Settle();
    ASSERT_TRUE(world.Shown(&pause));
    world.Key(engine::Key::Enter);
    EXPECT_FALSE(world.Shown(&pause));
    EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
}

TEST_F(PanelPauseTest, AControllersStartPausesAndItsBResumes) {
    world.Key(engine::Key::PadStart);
    ASSERT_TRUE(world.Shown(&pause));
    world.Key(engine::Key::PadB);
    EXPECT_FALSE(world.Shown(&pause));
    EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
}

TEST_F(PanelPauseTest, AgainRestartsTheLevelWithEveryCounterReset) {
    s.AddScore(30);
    Pause();
    world.Tap(pause.btnAgain);
    EXPECT_FALSE(world.Shown(&pause));
    EXPECT_TRUE(world.level.loadingShown());
    // Unlike replay on the level-complete panel, which keeps the score, this goes through the
    // loading screen and starts from 0.
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(Session::Of(world.w).scene, Scene::GAMEPLAY);
}

TEST_F(PanelPauseTest, HomeClosesThePanel) {
    Pause();
    world.Tap(pause.btnMenu);
    EXPECT_FALSE(world.Shown(&pause));
    EXPECT_EQ(Session::Of(world.w).scene, Scene::HOME);
    EXPECT_EQ(world.w.timeScale(), 1);
}

TEST_F(PanelPauseTest, TheSwitchesShowTheSavedStateAndFlipIt) {
    // The saved value is inverted: 1 means off and 0 means on. Sound therefore shows check_off,
    // while music, for which nothing was saved here, shows check_on.
    world.level.store->SetInt("sound", 1);
    // Keeps the manager's own flag in step with the stored value, as this test changes the store
    // behind its back.
    world.gm.sound = false;
    Pause();
    EXPECT_EQ(pause.checkSound->sprite(), "check_off");
    EXPECT_EQ(pause.checkMusic->sprite(), "check_on");
    // checkSound is the picture, not the button. The button sits on the same object and is wrapped
    // in a handle because Tap takes one.
    world.Tap(engine::Handle<engine::Button>(pause.checkSound->gameObject().GetComponent<engine::Button>()));
    EXPECT_EQ(pause.checkSound->sprite(), "check_on");
    EXPECT_EQ(ReadKey(*world.level.store, keys::Sound), 0);
    world.Key(engine::Key::M);
    EXPECT_EQ(pause.checkMusic->sprite(), "check_off");
    EXPECT_EQ(ReadKey(*world.level.store, keys::Music), 1);
    // Flipping a switch, by tap or by key, must neither close the panel nor let time run.
    EXPECT_TRUE(world.Shown(&pause));
    EXPECT_EQ(world.w.timeScale(), 0);
}

TEST(PanelSettingTest, FlipsTheSwitchesAndCloses) {
    PanelWorld world;
    // The session panels do not include this one, so it gets a parent of its own on the canvas,
    // where taps can reach it.
    engine::GameObject* home = world.w.CreateObject("Home", world.level.canvas);
    PanelSetting& settings = *BuildSettingPanel(world.w, home);
    Show(&settings, 1);
    EXPECT_EQ(settings.checkSound->sprite(), "check_on");
    world.Tap(
        engine::Handle<engine::Button>(settings.checkSound->gameObject().GetComponent<engine::Button>()));
    EXPECT_EQ(settings.checkSound->sprite(), "check_off");
    EXPECT_EQ(ReadKey(*world.level.store, keys::Sound), 1);
    EXPECT_FALSE(world.gm.sound);
    world.Tap(settings.btnExit);
    EXPECT_FALSE(settings.gameObject().activeSelf());
    EXPECT_EQ(world.w.timeScale(), 1);

    // Reopens the same panel to check that the flipped switch is still shown, not reset to the on
    // state of the first opening.
    Show(&settings, 1);  // shows the state it left
    EXPECT_EQ(settings.checkSound->sprite(), "check_off");
}

TEST(PanelSettingTest, ReducedFlashingAndTheVolumesAreSavedAndTheMusicFollowsAtOnce) {
    PanelWorld world;
    engine::GameObject* home = world.w.CreateObject("Home", world.level.canvas);
    PanelSetting& settings = *BuildSettingPanel(world.w, home);
    // Volumes are saved as percentages and shown by the sliders from 0 to 1, so 40 gives 0.4. It
    // is set before Show so that the opening has it to display.
    SettingsOf(world.w).SetInt("soundVolume", 40);
    Show(&settings, 1);
    EXPECT_EQ(settings.checkFlashing->sprite(), "check_off");
    EXPECT_FLOAT_EQ(settings.sliderMusic->value(), 1.f) << "full volume by default";
    EXPECT_FLOAT_EQ(settings.sliderSound->value(), 0.4f);

    world.Key(engine::Key::F);
    EXPECT_EQ(ReadSetting(world.w, settings::ReducedFlashing), 1);
    EXPECT_EQ(settings.checkFlashing->sprite(), "check_on");
    // The key turned the setting on, so the tap has to turn it off again: both routes flip the
    // same saved value.
    world.Tap(
        engine::Handle<engine::Button>(settings.checkFlashing->gameObject().GetComponent<engine::Button>()));
    EXPECT_EQ(ReadSetting(world.w, settings::ReducedFlashing), 0);

    // Starts the music first, so there is a playing source whose volume can be seen to follow the
    // slider.
    SoundManager::Instance(world.w).PlaySoundBg(Scene::HOME);
    // A press a quarter along the music track.
    const engine::Rect track = engine::RectTransform::Of(settings.sliderMusic->gameObject()).CanvasRect();
    // The press position sets the value: a quarter of the width from the left edge gives 0.25,
    // saved as 25.
    world.Tap(engine::Vec2{track.x + track.width / 4, track.center().y});
    EXPECT_EQ(ReadSetting(world.w, settings::MusicVolume), 25);
    EXPECT_NEAR(SoundManager::Instance(world.w).SoundBG->volume(), 0.25f, 1e-3);
    // One step down is ten percent, taking the saved 40 to 30.
    settings.sliderSound->Nudge(-1);
    EXPECT_EQ(ReadSetting(world.w, settings::SoundVolume), 30);
}

}  // namespace
}  // namespace game
