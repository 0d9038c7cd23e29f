/*
 * Drives the game manager through start-up, screen changes, purse changes and the sound and music
 * switches, and checks the store, the panels and the music source. SetUp wires the objects but
 * runs no frame, so a test can put saved values in the store and then call Boot, whose single
 * frame lets the manager read them. Later steps are judged through Shown, Track, the count of coin
 * events and the flow list, which the two loader hooks fill. In the store sound and music are kept
 * inverted: 1 means off, 0 or no value means on.
 */
#include "shell/GameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellWorld.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Session.h"
#include "shell/SoundManager.h"

using namespace game;
using engine::GameObject;

namespace {

// The manager with four plain panels, a play field, a sound manager with short clips and a
// counter of coin events, before its first frame.
class GameManagerTest : public ::testing::Test, public shelltest::ShellWorld {
  protected:
    GameObject* ui = w.CreateObject("ui");
    GameObject* home = w.CreateObject("home", ui);
    GameObject* select = w.CreateObject("select", ui);
    GameObject* gameplay = w.CreateObject("gameplay", ui);
    GameObject* shop = w.CreateObject("shop", ui);
    GameObject* field = w.CreateObject("field");
    SoundManager* sm = nullptr;
    GameManager* gm = nullptr;
    int coinEvents = 0;
    std::vector<std::string> flow;

    void SetUp() override {
        field->SetActive(false);
        sm = w.CreateObject("sound")->AddComponent<SoundManager>();
        sm->clipSoundBgMenu = Clip("menu", 30);
        sm->clipSoundBgLevel = Clip("level", 30);
        sm->clipSoundBgGamePlay = Clip("gameplay", 30);
        sm->clipButtonClick = Clip("click", 0.1);
        // Panels, field, sprites and hooks are attached right after this and before a frame runs,
        // because the manager's start already shows the home panel and picks the menu track.
        gm = w.CreateObject("GameManager")->AddComponent<GameManager>();
        gm->homeManager = home;
        gm->selectLevelManager = select;
        gm->gamePlayManager = gameplay;
        gm->shopManager = shop;
        gm->playField = field;
        // The order matters: index 0 is the sprite for off, index 1 the one for on.
        gm->checks = {"check_off", "check_on"};
        gm->loadManager.resetData = [this] { flow.push_back("reset"); };
        // Notes whether field and panel are active at the moment loading starts. Checking them
        // after ChangeState could not tell whether they were shown before or after this call.
        gm->loadManager.init = [this] {
            flow.push_back(std::string("loading field=") + (field->activeSelf() ? "on" : "off") +
                           " panel=" + (gameplay->activeSelf() ? "on" : "off"));
        };
        // Start-up posts a coin event too, so tests that count later events set the counter back
        // to zero first.
        RegisterListener(ui, EventID::Coin, [this](const engine::Value&) { ++coinEvents; });
    }

    // Values the manager should read at start must be in the store before this call.
    void Boot() { app.RunFrames(1); }

    // Returns the active panels in a fixed order, so comparing with a list of one name also proves
    // that the other three are hidden.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (GameObject* p : {home, select, gameplay, shop})
            if (p->activeSelf()) names.push_back(p->name());
        return names;
    }
    // The name of the chosen clip, whether it plays or not. The "-" for no clip is static because
    // a reference is returned.
    const std::string& Track() const {
        static const std::string none = "-";
        return sm->SoundBG->clip() ? sm->SoundBG->clip()->Name() : none;
    }
};

TEST_F(GameManagerTest, FirstStartOnACleanStore) {
    Boot();
    // The default of -1 tells a missing key from a stored value; a default of 1 would hide that
    // nothing was written.
    EXPECT_EQ(store->GetInt("power", -1), 1);
    EXPECT_TRUE(store->HasKey("coin"));
    EXPECT_EQ(store->GetInt("coin", -1), 0);
    // The two keys are power and coin. Sound and music are on without having been saved.
    EXPECT_EQ(store->size(), 2u) << "nothing else is written at start";
    EXPECT_TRUE(gm->sound);
    EXPECT_TRUE(gm->music);
    EXPECT_EQ(coinEvents, 1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"home"}));
    EXPECT_EQ(Session::Of(w).scene, Scene::HOME);
    EXPECT_EQ(Track(), "menu");
    EXPECT_TRUE(sm->SoundBG->isPlaying());
    EXPECT_EQ(&GameManager::Instance(w), gm);
}

TEST_F(GameManagerTest, StartReadsTheSavedSettings) {
    store->SetInt("coin", 120);
    store->SetInt("power", 4);
    store->SetInt("sound", 1);
    store->SetInt("music", 1);
    Boot();
    EXPECT_EQ(gm->coin, 120);
    // The first-start value of 1 is written only if there is no saved power; 4 must stay.
    EXPECT_EQ(store->GetInt("power"), 4);
    EXPECT_FALSE(gm->sound);
    EXPECT_FALSE(gm->music);
    EXPECT_FALSE(sm->SoundBG->isPlaying()) << "sound and music are off";
    // With music off the track is still chosen, so it is ready if the player turns music on.
    EXPECT_EQ(Track(), "menu");
}

TEST_F(GameManagerTest, ANegativeSavedPurseStartsFromZero) {
    store->SetInt("coin", -40);
    engine::LogCapture log;
    Boot();
    EXPECT_EQ(gm->coin, 0);
    // The corrected purse is written back, not just held in memory, and the refused value is named
    // in the log.
    EXPECT_EQ(store->GetInt("coin"), 0);
    EXPECT_EQ(coinEvents, 1);
    EXPECT_TRUE(log.Contains("-40"));
}

TEST_F(GameManagerTest, CoinChangesNeverMakeThePurseNegative) {
    store->SetInt("coin", 10);
    Boot();
    struct Step {
        int32_t delta;
        int32_t coin;  // purse after the change
        int events;    // coin events it posts
    };
    // The steps share one purse, so their order matters: 10 - 11 is refused and stays 10, a change
    // of 0 still posts an event, then 10 + 5 = 15, 15 - 15 = 0, and 0 - 1 is refused. A refused
    // change posts nothing.
    for (const Step s : {Step{-11, 10, 0}, Step{0, 10, 1}, Step{5, 15, 1}, Step{-15, 0, 1}, Step{-1, 0, 0}}) {
        coinEvents = 0;
        gm->ChangeCoin(s.delta);
        EXPECT_EQ(gm->coin, s.coin) << "delta " << s.delta;
        EXPECT_EQ(store->GetInt("coin", -1), s.coin) << "delta " << s.delta;
        EXPECT_EQ(coinEvents, s.events) << "delta " << s.delta;
    }
}

TEST_F(GameManagerTest, EndlessRunPaysHalfItsScoreOnTheWayHomeOnly) {
    Boot();
    // An odd score shows the rounding: half of 7 is paid as 3.
    gm->sessionScore = [] { return 7; };
    struct Case {
        bool endless;
        Scene from;
        int32_t reward;
    };
    for (const Case c : {Case{true, Scene::GAMEPLAY, 3}, Case{false, Scene::GAMEPLAY, 0},
                         Case{true, Scene::SHOP, 0}, Case{true, Scene::SELECTLEVEL, 0}}) {
        gm->isEndless = c.endless;
        gm->ChangeState(c.from);
        // Taken after the starting screen is entered, so only the step to HOME is measured and not
        // what earlier cases paid.
        const int32_t before = gm->coin;
        gm->ChangeState(Scene::HOME);
        EXPECT_EQ(gm->coin - before, c.reward) << "endless " << c.endless << " from " << Name(c.from);
    }
    gm->isEndless = true;
    // The callback may be unset; the manager must then count the score as 0 instead of calling it.
    gm->sessionScore = nullptr;
    gm->ChangeState(Scene::GAMEPLAY);
    const int32_t before = gm->coin;
    gm->ChangeState(Scene::HOME);
    EXPECT_EQ(gm->coin, before) << "without a session the score reads 0";
}

TEST_F(GameManagerTest, EachScreenShowsAloneWithItsMusic) {
    Boot();
    gm->ChangeState(Scene::SELECTLEVEL);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"select"}));
    EXPECT_EQ(Track(), "level");
    // As if the player left from a pause: a change of screen must set time running again.
    w.SetTimeScale(0);
    gm->ChangeState(Scene::HOME);
    EXPECT_EQ(w.timeScale(), 1.f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"home"}));
    EXPECT_EQ(Track(), "menu");
}

TEST_F(GameManagerTest, GameplayResetsTheLoaderShowsFieldAndPanelThenStartsLoading) {
    Boot();
    engine::LogCapture log;
    gm->ChangeState(Scene::GAMEPLAY);
    // The loader is reset first, then field and panel are shown, and loading starts last, when
    // both are already active.
    EXPECT_EQ(flow, (std::vector<std::string>{"reset", "loading field=on panel=on"}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"gameplay"}));
    EXPECT_EQ(Track(), "gameplay");
    EXPECT_TRUE(log.Contains("Show gameplay"));
    const int64_t plays = audio->playsStarted();
    gm->ChangeState(Scene::GAMEPLAY);
    // Each entry adds two notes, "reset" and "loading", so two entries make four.
    EXPECT_EQ(flow.size(), 4u) << "re-entering restarts the level";
    EXPECT_EQ(audio->playsStarted(), plays + 1) << "and the track from its beginning";
}

TEST_F(GameManagerTest, TheShopKeepsTheMusicAndLeavingItRestartsTheMenuTrack) {
    Boot();
    gm->ChangeState(Scene::SELECTLEVEL);
    // Counting started plays tells a track that goes on from one that was started again, which
    // isPlaying cannot show.
    const int64_t plays = audio->playsStarted();
    gm->ChangeState(Scene::SHOP);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"shop"}));
    EXPECT_EQ(Track(), "level");
    EXPECT_TRUE(sm->SoundBG->isPlaying());
    EXPECT_EQ(audio->playsStarted(), plays) << "the track goes on, not restarted";
    gm->ChangeState(Scene::HOME);
    EXPECT_EQ(Track(), "menu");
    // Exactly one new play: the menu track replaces the level track that had gone on through the
    // shop.
    EXPECT_EQ(audio->playsStarted(), plays + 1);
}

TEST_F(GameManagerTest, SoundSwitchSavesAndShowsItsState) {
    Boot();
    auto* check = w.CreateObject("check")->AddComponent<engine::Image>("check_on");
    // Off is saved as 1 and shown with the sprite at index 0, so the stored number and the sprite
    // index run in opposite directions.
    gm->ChangeSound(check);
    EXPECT_FALSE(gm->sound);
    EXPECT_EQ(store->GetInt("sound", -1), 1);
    EXPECT_EQ(check->sprite(), "check_off");
    EXPECT_TRUE(sm->SoundBG->isPlaying()) << "a track already playing goes on";
    gm->ChangeSound(check);
    EXPECT_TRUE(gm->sound);
    EXPECT_EQ(store->GetInt("sound", -1), 0);
    EXPECT_EQ(check->sprite(), "check_on");
}

TEST_F(GameManagerTest, MusicSwitchSilencesTheBackgroundMusic) {
    Boot();
    auto* check = w.CreateObject("check")->AddComponent<engine::Image>("check_on");
    coinEvents = 0;
    gm->ChangeMusic(check);
    EXPECT_FALSE(gm->music);
    EXPECT_EQ(store->GetInt("music", -1), 1);
    EXPECT_EQ(check->sprite(), "check_off");
    EXPECT_FALSE(sm->SoundBG->isPlaying());
    // Changing the screen with music off moves the choice from the menu track to the level track,
    // which is what the switch must start when it is turned on again.
    gm->ChangeState(Scene::SELECTLEVEL);
    EXPECT_EQ(Track(), "level") << "the track is chosen";
    EXPECT_FALSE(sm->SoundBG->isPlaying()) << "but not started";
    gm->ChangeMusic(check);
    EXPECT_EQ(store->GetInt("music", -1), 0);
    EXPECT_EQ(check->sprite(), "check_on");
    EXPECT_TRUE(sm->SoundBG->isPlaying());
    EXPECT_EQ(Track(), "level") << "the current screen's track";
    EXPECT_EQ(coinEvents, 0) << "the switches post nothing";
}

TEST_F(GameManagerTest, ASecondManagerRemovesItselfAndTheFirstStays) {
    Boot();
    GameObject* second = w.CreateObject("second");
    second->AddComponent<GameManager>();
    app.RunFrames(1);
    EXPECT_EQ(w.Find("second"), nullptr);
    EXPECT_EQ(&GameManager::Instance(w), gm);
    // The one event counted comes from the first manager's start.
    EXPECT_EQ(coinEvents, 1) << "the newcomer never ran Init";
}

TEST_F(GameManagerTest, InstanceMakesAManagerWhenThereIsNone) {
    // Removes the fixture's manager, and the frame completes it, so that Instance has none to find
    // and must make one. The second call must then return that same manager.
    w.Destroy(&gm->gameObject());
    app.RunFrames(1);
    EXPECT_EQ(GameManager::Existing(w), nullptr);
    GameManager& made = GameManager::Instance(w);
    EXPECT_EQ(made.gameObject().name(), "GameManager");
    EXPECT_EQ(&GameManager::Instance(w), &made);
}

TEST_F(GameManagerTest, DevShortcutAddsFiftyCoinsOnlyInDevMode) {
    auto& input = engine::Input::Install(w);
    Boot();
    for (const bool dev : {false, true}) {
        // The flag is changed while the manager runs, so it must be looked up at the time of the
        // press and not remembered from the start.
        Session::Of(w).devMode = dev;
        const int32_t before = gm->coin;
        input.FeedKey(engine::Key::C, true);
        app.RunFrames(3);  // held for several frames: one press
        // The release gets a frame of its own, so that the next round begins with a new press and
        // not with a key still held.
        input.FeedKey(engine::Key::C, false);
        app.RunFrames(1);
        EXPECT_EQ(gm->coin - before, dev ? 50 : 0) << "dev " << dev;
    }
}

}  // namespace
