// The level-complete panel: the reward and the high score it keeps, the
// unlock, the next button on the last level and elsewhere, and replay in
// place, which keeps the score.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "level/Campaign.h"
#include "level/LevelState.h"
#include "session/PanelTestWorld.h"
#include "shell/SavedKeys.h"
#include "shell/Session.h"
#include "shell/Translations.h"

namespace game {
namespace {

using testing_panels::PanelWorld;

// Opens the level-complete panel over a running level 4 and checks what the opening pays, saves
// and shows, then where its buttons lead. A test puts score, coins or level straight into the
// session and the game manager, calls Open, and reads the result from the panel texts, the manager
// and the key store. The reward and the saves come from the opening itself, not from a button.
// Tests that walk a table share one world across its rows, so they hide the panel first to make
// the next Open a fresh one.
class PanelCompleteTest : public ::testing::Test {
  protected:
    // Must stay the first member: the two references below are bound into it, and members are
    // initialised in declaration order.
    PanelWorld world;
    PanelComplete& panel = *world.panels.complete;
    GamePlayManager& s = world.session;

    void SetUp() override { ASSERT_TRUE(world.Start(4)); }
    // The end of the win sequence.
    void Open() { Show(&panel, 0); }
    // Reads the store rather than the manager's fields, so a value changed in memory but not saved
    // fails the check.
    int32_t Saved(const SavedKey& k) const { return ReadKey(*world.level.store, k); }
};

TEST_F(PanelCompleteTest, PaysHalfTheScoreAndUnlocksTheNextLevel) {
    struct Case {
        int32_t score, coins, reward;
    };
    // Half is an integer division that drops the remainder: 7 pays 3 and takes 10 coins to 13, 1
    // pays 0, and 250 pays 125 on top of 5, giving 130.
    for (const Case c : {Case{7, 10, 3}, Case{0, 10, 0}, Case{1, 0, 0}, Case{250, 5, 125}}) {
        SCOPED_TRACE(c.score);
        Hide(&panel);
        // Puts the unlock back, because the row before left 5 there and the last check would then
        // pass without a new write.
        world.level.store->SetInt("max", 1);
        world.gm.coin = c.coins;
        // AddScore adds to what is there, so the score of the previous row has to go first.
        s.score = 0;
        s.AddScore(c.score);
        Open();
        EXPECT_EQ(world.Text(panel.txtScore), "Score: " + std::to_string(c.score));
        EXPECT_EQ(world.Text(panel.txtCoin), "Coin: " + std::to_string(c.reward));
        EXPECT_EQ(world.gm.coin, c.coins + c.reward);
        EXPECT_EQ(Saved(keys::Coin), c.coins + c.reward);
        EXPECT_EQ(Saved(keys::Max), 5);  // level 4 done: 5 unlocked, even with score 0
    }
}

TEST_F(PanelCompleteTest, KeepsTheHighScoreWhenTheScoreReachesIt) {
    struct Case {
        int32_t stored, score, expect;
    };
    // The rows cover a score above the stored one (12 over 10), equal to it, below it (20 stays)
    // and zero against zero. The text must show the value after the update, so the first row reads
    // 12, not 10.
    for (const Case c : {Case{10, 12, 12}, Case{12, 12, 12}, Case{20, 12, 20}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.stored * 100 + c.score);
        Hide(&panel);
        world.level.store->SetInt("high", c.stored);
        s.score = c.score;
        Open();
        EXPECT_EQ(Saved(keys::High), c.expect);
        EXPECT_EQ(world.Text(panel.txtHighScore), "High Score: " + std::to_string(c.expect));
    }
}

TEST_F(PanelCompleteTest, NeverLowersTheUnlockedLevel) {
    world.level.store->SetInt("max", 7);
    // Finishing level 3 would unlock 4, which is below the stored 7, so the stored value has to
    // win.
    world.gm.level = 3;
    Open();
    EXPECT_EQ(Saved(keys::Max), 7);
    Hide(&panel);
    world.gm.level = 7;  // the highest unlocked one: the next opens
    Open();
    EXPECT_EQ(Saved(keys::Max), 8);
}

// Forwards to a memory store and notes, for every set, whether a write group was open.
class GroupRecorder final : public engine::KeyValueStore {
  public:
    // Holds a reference, so the wrapped store has to outlive the recorder.
    explicit GroupRecorder(engine::KeyValueStore& inner) : inner_(inner) {}
    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    int32_t GetInt(std::string_view key, int32_t def) const override { return inner_.GetInt(key, def); }
    void SetInt(std::string_view key, int32_t value) override {
        // Notes the group number at the moment of the call: a set inside the first group gives 1,
        // a set with no group open gives -1.
        sets.emplace_back(std::string(key), depth_ > 0 ? groups : -1);
        inner_.SetInt(key, value);
    }
    void DeleteKey(std::string_view key) override { inner_.DeleteKey(key); }
    void BeginGroup() override {
        // Only the outermost begin counts, so nested groups share one number. The begin is not
        // passed on to the inner store, which sees plain single sets.
        if (depth_++ == 0) ++groups;
    }
    // Has to pair with a BeginGroup: a missing end would leave the depth above 0, and later sets
    // would look grouped.
    void EndGroup() override { --depth_; }

    // Key and the number of the group it was set in (-1: outside any group).
    std::vector<std::pair<std::string, int>> sets;
    // Outermost groups begun so far, which is also the number of the latest one, counting from 1.
    int groups = 0;

  private:
    engine::KeyValueStore& inner_;
    int depth_ = 0;
};

TEST_F(PanelCompleteTest, TheLevelEndIsOneGroupOfWrites) {
    // The panel writes through the service registered on the next line, while the test goes on
    // reading the inner store, which receives the forwarded values.
    auto recorder = std::make_shared<GroupRecorder>(*world.level.store);
    world.level.w.SetService<engine::KeyValueStore>(recorder);
    // Written to the inner store directly, past the recorder, so this seed does not turn up among
    // the recorded sets.
    world.level.store->SetInt("high", 3);
    s.score = 40;
    Open();
    // The comparison covers order as well as content: a fifth write, a different order or a second
    // group would fail. The score of 40 beats the stored 3, which is why "high" is among them.
    const std::vector<std::pair<std::string, int>> expected = {
        {"high", 1}, {"best4", 1}, {"coin", 1}, {"max", 1}};
    EXPECT_EQ(recorder->sets, expected);
    EXPECT_EQ(recorder->groups, 1);
    EXPECT_EQ(Saved(keys::High), 40);
    EXPECT_EQ(Saved(keys::Max), 5);
}

TEST_F(PanelCompleteTest, KeepsEachLevelsBestScoreForTheMap) {
    struct Case {
        int32_t level, score, best4, best5;  // -1: not saved
    };
    // The rows build on each other, so their order matters: level 4 saves 0, rises to 30, keeps 30
    // against 12, and is left alone when level 5 saves its own 8.
    for (const Case c : {Case{4, 0, 0, -1}, Case{4, 30, 30, -1}, Case{4, 12, 30, -1}, Case{5, 8, 30, 8}}) {
        SCOPED_TRACE(c.level * 100 + c.score);
        Hide(&panel);
        world.gm.level = c.level;
        s.score = c.score;
        Open();
        // The default of -1 tells a level that was not saved from one saved with score 0.
        EXPECT_EQ(world.level.store->GetInt("best4", -1), c.best4);
        EXPECT_EQ(world.level.store->GetInt("best5", -1), c.best5);
    }
}

TEST_F(PanelCompleteTest, NextOnTheLastLevelOnlyDisablesTheButton) {
    // Taken from the campaign, so the test holds however many levels it has.
    const int32_t last = Campaign::Of(world.w).LevelCount();
    world.gm.level = last;
    Open();
    world.Tap(panel.btnNext);
    EXPECT_FALSE(panel.btnNext->interactable());
    EXPECT_TRUE(world.Shown(&panel));
    EXPECT_EQ(world.gm.level, last);
    EXPECT_EQ(Session::Of(world.w).scene, Scene::GAMEPLAY);
    EXPECT_EQ(world.w.timeScale(), 0);

    // A later opening on another level has a live next button again.
    Hide(&panel);
    world.gm.level = 4;
    Open();
    EXPECT_TRUE(panel.btnNext->interactable());
}

// The title comes from the world's campaign: a level without one shows none.
TEST_F(PanelCompleteTest, NamesTheLevelByItsCampaignTitle) {
    // Edits a copy and hands it back through Use. The list counts from 0, so levels[3] is level 4
    // and levels[4] is level 5.
    Campaign c = Campaign::Of(world.w);
    c.levels[3].title = "Egg Layers";
    c.levels[4].title.clear();
    Campaign::Use(world.w, std::move(c));
    for (const auto& [level, title] : {std::pair{4, "EGG LAYERS"}, std::pair{5, ""}}) {
        SCOPED_TRACE(level);
        Hide(&panel);
        world.gm.level = level;
        Open();
        EXPECT_EQ(world.Text(panel.txtLevelTitle), title);
    }
}

// In another language: the title the language files have, in upper case with its accents; a
// title they lack stays as written.
TEST_F(PanelCompleteTest, NamesTheLevelInTheLanguage) {
    Campaign c = Campaign::Of(world.w);
    c.levels[3].title = "Egg Fortress";
    c.levels[4].title = "Chez nous";
    Campaign::Use(world.w, std::move(c));
    ASSERT_TRUE(SwitchLanguage(world.w, "fr"));
    // The second title has no translation but is still put in upper case. The first needs more
    // than ASCII upper-casing because of its Œ.
    for (const auto& [level, title] : {std::pair{4, "FORTERESSE D'ŒUFS"}, std::pair{5, "CHEZ NOUS"}}) {
        SCOPED_TRACE(level);
        Hide(&panel);
        world.gm.level = level;
        Open();
        EXPECT_EQ(world.Text(panel.txtLevelTitle), title);
    }
}

TEST_F(PanelCompleteTest, NextGoesToTheMapWithTheNextLevelChosen) {
    world.gm.level = 4;
    Open();
    world.Tap(panel.btnNext);
    EXPECT_FALSE(world.Shown(&panel));
    EXPECT_EQ(world.gm.level, 5);
    EXPECT_EQ(Saved(keys::Level), 5) << "saved as the chosen level: the map opens on it";
    EXPECT_EQ(Session::Of(world.w).scene, Scene::SELECTLEVEL);
    EXPECT_EQ(world.w.timeScale(), 1);
}

TEST_F(PanelCompleteTest, TheStarsCountTheHeartsLostInTheLevel) {
    struct Case {
        int32_t lost, stars;
    };
    // The stars are 3 minus the hearts lost, but at least 1: losing 2 leaves 1, and losing 4 still
    // leaves 1 rather than -1.
    for (const Case c : {Case{0, 3}, Case{1, 2}, Case{2, 1}, Case{4, 1}}) {
        SCOPED_TRACE(c.lost);
        Hide(&panel);
        // Starts the count of lost hearts afresh, otherwise the losses of earlier rows would add
        // up.
        s.SetDefault();
        for (int i = 0; i < c.lost; ++i) s.AddHealth(-1);
        Open();
        // Stars fill from index 0, and a lit one has its red channel at full. With 2 stars,
        // indexes 0 and 1 are lit and 2 is not.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(panel.imgStars[static_cast<size_t>(i)]->color().r == 1.f, i < c.stars) << "star " << i;
    }
    // A replay counts its own hearts.
    world.Tap(panel.btnRestart);
    Open();
    // The last row ended on one star. Since stars fill from the left, a lit third one means that
    // all three are earned again.
    EXPECT_EQ(panel.imgStars[2]->color().r, 1.f);
}

TEST_F(PanelCompleteTest, HomeClosesThePanelAndOpensTheHomeScreen) {
    Open();
    world.Key(engine::Key::H);
    EXPECT_FALSE(world.Shown(&panel));
    EXPECT_EQ(Session::Of(world.w).scene, Scene::HOME);
}

TEST_F(PanelCompleteTest, ReplayRestartsTheLevelInPlaceKeepingTheScore) {
    s.AddScore(7);
    s.AddRocket(2);
    s.bullet = 4;
    Open();
    EXPECT_EQ(world.gm.coin, 3);
    // Moved off the first wave so that the return to 1 after the replay can be seen.
    LevelState::Of(world.w).currentWave = 3;
    world.Tap(panel.btnRestart);
    EXPECT_FALSE(world.Shown(&panel));
    EXPECT_EQ(world.w.timeScale(), 1);
    EXPECT_FALSE(world.level.loadingShown());  // no loading screen, no screen change
    EXPECT_EQ(Session::Of(world.w).scene, Scene::GAMEPLAY);
    EXPECT_EQ(LevelState::Of(world.w).currentWave, 1);
    EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
    EXPECT_EQ(s.score, 7);
    EXPECT_EQ(s.rocket, 2);
    EXPECT_EQ(s.bullet, 1);  // the weapon starts over
    EXPECT_EQ(s.typeBullet, TypeBullet::Bullet1);

    // Completing it again pays half of the accumulated score.
    s.AddScore(5);
    // The kept 7 plus 5 makes 12, so this opening pays 6 on top of the 3 coins already there: the
    // earlier points count towards the reward a second time.
    Open();
    EXPECT_EQ(world.Text(panel.txtCoin), "Coin: 6");
    EXPECT_EQ(world.gm.coin, 9);
}

TEST_F(PanelCompleteTest, ASecondPressDuringThePulseActsOnce) {
    world.gm.level = 4;
    Open();
    // Calls the handler directly because Tap waits for the press feedback to end. This way the
    // second press arrives while the first is still pending; acting on both would end on level 6.
    panel.ClickNext(&panel.btnNext->gameObject());
    panel.ClickNext(&panel.btnNext->gameObject());
    world.Settle();
    EXPECT_EQ(world.gm.level, 5);
}

}  // namespace
}  // namespace game
