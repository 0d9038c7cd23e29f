// Whole games, headless, through the same run as `eggstorm --headless
// --autoplay`: campaign levels played to the end by the invincible bot, a
// level played by the plain bot to a result, and an endless run going from
// map to map. The reports must agree with the rules of the result panels.

#include <gtest/gtest.h>

#include "app/HeadlessRun.h"
#include "engine/core/World.h"
#include "engine/services/LocalAdProvider.h"
#include "player/PlayerController.h"
#include "player/PlayerGun.h"
#include "shell/Session.h"

namespace app {
namespace {

class CampaignRunTest : public ::testing::Test {
  protected:
    static RunReport Run(Options o) {
        engine::World w(o.seed);
        return RunIn(w, o);
    }
    // The same in a world the test keeps.
    static RunReport RunIn(engine::World& w, Options o) {
        o.headless = true;
        o.autoplay = true;
        o.seedGiven = true;
        std::string refusal;
        InstallServices(w, o, refusal);
        return RunHeadless(w, o);
    }
    static Options Classic(int level, bool invincible, uint32_t seed = 1) {
        Options o;
        o.level = level;
        o.invincible = invincible;
        o.seed = seed;
        return o;
    }
};

TEST_F(CampaignRunTest, TheInvincibleBotCompletesCampaignLevels) {
    for (int level : {1, 7, 12}) {
        SCOPED_TRACE(level);
        const RunReport r = Run(Classic(level, true));
        ASSERT_EQ(r.result, "complete") << ToJson(r);
        EXPECT_EQ(r.mode, "classic");
        EXPECT_EQ(r.level, level);
        EXPECT_GT(r.countWave, 0);
        EXPECT_EQ(r.wavesCleared, r.countWave);
        EXPECT_EQ(r.mapsCompleted, 1);
        EXPECT_GT(r.score, 0);
        EXPECT_EQ(r.coinsBefore, 0);
        EXPECT_EQ(r.coinsAfter, r.score / 2);  // the level-complete reward
        EXPECT_EQ(r.highScore, r.score);
        EXPECT_EQ(r.maxUnlocked, level + 1);
        EXPECT_LT(r.gameSeconds, 600);
        // Its longest wave is one of its own, and takes more than the banner's wait.
        EXPECT_GE(r.longestWave, 1);
        EXPECT_LE(r.longestWave, r.countWave);
        EXPECT_GT(r.longestWaveSeconds, 2);
        EXPECT_LT(r.longestWaveSeconds, r.gameSeconds);
    }
}

TEST_F(CampaignRunTest, BossLevelsOpenedOnTheirBossWaveEndWithTheBossDefeated) {
    for (int level : {5, 10}) {
        SCOPED_TRACE(level);
        Options o = Classic(level, true);
        o.wave = 99;  // the last wave: the boss
        const RunReport r = Run(o);
        ASSERT_EQ(r.result, "complete") << ToJson(r);
        EXPECT_EQ(r.bossesDefeated, 1);
        EXPECT_GT(r.bossSeconds, 5);
        EXPECT_LT(r.bossSeconds, r.gameSeconds);
        EXPECT_GT(r.coinsAfter, 0);
    }
}

// The session sets the weapon before the ship's first frame; the ship must still run one fire
// timer, not two (Bullet1 fires every 0.1 s).
TEST_F(CampaignRunTest, TheShipFiresOneVolleyATenthOfASecondFromTheStart) {
    Options o = Classic(1, true);
    o.maxGameSeconds = 8;  // before any weapon bonus resets the timer
    engine::World w(o.seed);
    const RunReport r = RunIn(w, o);
    ASSERT_NE(game::PlayerGun::In(w), nullptr);
    EXPECT_GT(game::PlayerGun::In(w)->volleys, 50u);
    EXPECT_LE(static_cast<double>(game::PlayerGun::In(w)->volleys), r.gameSeconds * 10 + 1) << ToJson(r);
}

TEST_F(CampaignRunTest, ThePlainBotReachesAResultOnTheFirstLevel) {
    const RunReport r = Run(Classic(1, false, 7));
    EXPECT_NE(r.result, "timeout") << ToJson(r);
    if (r.result == "gameover") {
        EXPECT_EQ(r.maxUnlocked, 1);
        EXPECT_EQ(r.coinsAfter, r.coinsBefore);
        EXPECT_LT(r.wavesCleared, r.countWave);
    }
}

TEST_F(CampaignRunTest, RunsAreRepeatableForASeed) {
    const RunReport a = Run(Classic(3, true, 11));
    const RunReport b = Run(Classic(3, true, 11));
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.result, b.result);
}

TEST_F(CampaignRunTest, AnEndlessRunGoesOnFromMapToMapUntilItsBound) {
    Options o;
    o.endless = true;
    o.invincible = true;
    o.seed = 5;
    o.maxGameSeconds = 150;
    const RunReport r = Run(o);
    EXPECT_EQ(r.result, "timeout") << ToJson(r);
    EXPECT_EQ(r.mode, "endless");
    EXPECT_GE(r.mapsCompleted, 1);
    EXPECT_EQ(r.level, 1 + r.mapsCompleted);
    EXPECT_GT(r.wavesCleared, r.countWave);
    EXPECT_EQ(r.coinsAfter, 0);  // an endless run is paid only on the way home
    EXPECT_EQ(r.maxUnlocked, 1);
    EXPECT_NEAR(r.gameSeconds, 150, 0.1);
}

TEST(ReportTest, PrintsEveryKeyInOrder) {
    RunReport r;
    r.level = 3;
    r.seed = 9;
    r.result = "complete";
    r.countWave = 5;
    r.wavesCleared = 5;
    r.score = 123;
    r.coinsAfter = 61;
    r.highScore = 123;
    r.maxUnlocked = 4;
    r.mapsCompleted = 1;
    r.bossesDefeated = 1;
    r.bossSeconds = 61.48;
    r.longestWave = 5;
    r.longestWaveSeconds = 61.52;
    r.gameSeconds = 95.24;
    r.frames = 5712;
    r.wallSeconds = 0.413;
    const std::string head =
        "{\"mode\": \"classic\", \"level\": 3, \"seed\": 9, \"result\": \"complete\", \"countWave\": 5, "
        "\"wavesCleared\": 5, \"score\": 123, \"coinsBefore\": 0, \"coinsAfter\": 61, \"highScore\": 123, "
        "\"maxUnlocked\": 4, \"mapsCompleted\": 1, \"bossesDefeated\": 1, \"bossSeconds\": 61.5, "
        "\"longestWave\": 5, \"longestWaveSeconds\": 61.5, \"gameSeconds\": 95.2, ";
    const std::string tail = ", \"frames\": 5712, \"wallSeconds\": 0.41}";
    EXPECT_EQ(ToJson(r), head + "\"rule\": \"one hit\", \"deathCause\": null, \"deathAt\": null" + tail);
    r.rule = "relaxed";
    r.deathCause = "boss bullet";
    r.deathSeconds = 10.74;
    r.deathWave = 7;
    EXPECT_EQ(ToJson(r),
              head +
                  "\"rule\": \"relaxed\", \"deathCause\": \"boss bullet\", \"deathAt\": {\"seconds\": "
                  "10.7, \"wave\": 7}" +
                  tail);
}

TEST_F(CampaignRunTest, AVulnerableRunThatEndsInGameOverSaysWhatHitTheShipAndWhen) {
    Options o = Classic(30, false, 3);
    o.wave = 99;  // the boss
    const RunReport r = Run(o);
    ASSERT_EQ(r.result, "gameover") << ToJson(r);
    EXPECT_EQ(r.rule, "one hit");
    EXPECT_FALSE(r.deathCause.empty());
    EXPECT_GT(r.deathSeconds, 0);
    EXPECT_LE(r.deathSeconds, r.gameSeconds);
    EXPECT_EQ(r.deathWave, r.countWave);
}

// Without the bot nothing closes the game-over interstitial: the run goes on until its countdown
// has closed it, so that the recorded run shows the card whole in window playback.
TEST_F(CampaignRunTest, ARunThatEndsUnderAnAdCardEndsOnlyOnceTheCardHasClosed) {
    engine::World w(3);
    Options o = Classic(30, false, 3);
    o.wave = 99;
    o.headless = true;
    o.seedGiven = true;
    o.ads = "ok";
    std::string refusal;
    ASSERT_TRUE(InstallServices(w, o, refusal)) << refusal;
    const RunReport r = RunHeadless(w, o);
    ASSERT_EQ(r.result, "gameover") << ToJson(r);
    const auto* ads = dynamic_cast<const engine::LocalAdProvider*>(engine::AdService::Of(w));
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->card(), engine::LocalAdProvider::Card::None) << "the run ended under the card";
}

// A level with no map file ends the run at once with an error, instead of an empty field
// until the bound.
TEST_F(CampaignRunTest, ALevelWithoutAMapEndsTheRunWithAnError) {
    const RunReport r = Run(Classic(31, true));
    EXPECT_EQ(r.result, "error") << ToJson(r);
    EXPECT_LT(r.gameSeconds, 5);
    EXPECT_EQ(r.maxUnlocked, 1);
}

}  // namespace
}  // namespace app
