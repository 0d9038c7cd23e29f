/*
 * Drives a SoundManager on the headless audio device, where clips last as long as their samples
 * and time moves only through app.RunFor. Enemy sounds draw on a growing pool of sources, while
 * the ship, its gun and the music have one source each, and effects get theirs on first use. The
 * tests look at a source's clip, volume and playing state after a call. The store's "sound" and
 * "music" keys act as switches, and the value 1 turns them off.
 */
#include "shell/SoundManager.h"

#include <gtest/gtest.h>

#include "ShellWorld.h"

using namespace game;

namespace {

class SoundManagerTest : public ::testing::Test, public shelltest::ShellWorld {
  protected:
    // ShellWorld is a base class, so its constructor has set the store and audio services before
    // this initializer adds the component. The clips come later, in SetUp.
    SoundManager* sm = w.CreateObject("SoundManager")->AddComponent<SoundManager>();

    void SetUp() override {
        sm->clipEnemyHit = Clip("hit", 0.2);
        sm->clipEnemyDie = Clip("die", 0.5);
        sm->clipPlayerDie = Clip("player_die", 1);
        sm->clipBonusBullet = Clip("bonus", 0.5);
        sm->bullets = {Clip("gun1", 0.1), Clip("gun2", 0.1), Clip("gun3", 0.1)};
        sm->clipSoundBgMenu = Clip("menu", 5);
    }
    int PlayingEnemySources() const {
        int n = 0;
        for (auto* s : sm->SoundEnemies) n += s->isPlaying() ? 1 : 0;
        return n;
    }
};

TEST_F(SoundManagerTest, StartsWithFourQuietSourcesAndAnEmptyPool) {
    EXPECT_EQ(&SoundManager::Instance(w), sm);
    EXPECT_TRUE(sm->SoundEnemies.empty());
    for (auto* s : {sm->ClickButton, sm->SoundBG, sm->SoundBulletPlayer, sm->SoundPlayer}) {
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->isPlaying());
    }
}

TEST_F(SoundManagerTest, EnemyPoolGrowsToTheMostAtOnceAndIsReused) {
    // No time passes between these calls, so the earlier sources are still playing and each call
    // has to add a new one.
    for (int i = 0; i < 10; ++i) sm->PlaySoundEnemy(0);
    EXPECT_EQ(sm->SoundEnemies.size(), 10u) << "ten hits in one frame need ten sources";
    EXPECT_EQ(PlayingEnemySources(), 10);
    app.RunFor(0.3f);  // the hits are over
    EXPECT_EQ(PlayingEnemySources(), 0);
    // Even turns play the hit and odd turns the die sound. Idle sources are taken from the front,
    // so source 0 has the hit at volume 0.1 and source 1 the die sound at 0.4.
    for (int i = 0; i < 10; ++i) sm->PlaySoundEnemy(i % 2);
    EXPECT_EQ(sm->SoundEnemies.size(), 10u) << "idle sources are reused";
    EXPECT_EQ(sm->SoundEnemies[1]->clip()->Name(), "die");
    EXPECT_FLOAT_EQ(sm->SoundEnemies[0]->volume(), 0.1f);
    EXPECT_FLOAT_EQ(sm->SoundEnemies[1]->volume(), 0.4f);
    // All ten are playing again, so one more sound needs an eleventh source.
    sm->PlaySoundEnemy(0);
    EXPECT_EQ(sm->SoundEnemies.size(), 11u);
    app.RunFor(1);
    sm->PlaySoundEnemy(0);
    EXPECT_EQ(sm->SoundEnemies.size(), 11u) << "the pool never shrinks";
}

TEST_F(SoundManagerTest, WithSoundOffAnEnemySourceIsTakenAndSetButNotStarted) {
    store->SetInt("sound", 1);
    sm->PlaySoundEnemy(1);
    ASSERT_EQ(sm->SoundEnemies.size(), 1u);
    EXPECT_EQ(sm->SoundEnemies[0]->clip()->Name(), "die");
    EXPECT_FALSE(sm->SoundEnemies[0]->isPlaying());
    // The device's own count shows that nothing was started, not even briefly.
    EXPECT_EQ(audio->playsStarted(), 0);
}

TEST_F(SoundManagerTest, EachSoundUsesItsSourceClipAndVolume) {
    struct Case {
        const char* what;
        std::function<void()> play;
        // A pointer to member lets each row name the source to look at.
        engine::AudioSource* SoundManager::*source;
        const char* clip;  // nullptr: cleared
        float volume;
    };
    // The rows share one manager and their order matters: each unknown number follows a row that
    // filled the same source, so a null clip shows that the old one was cleared, not that none was
    // ever set.
    const Case cases[] = {
        {"ship destroyed", [&] { sm->PlaySoundPlayer(0); }, &SoundManager::SoundPlayer, "player_die", 1},
        {"bonus caught", [&] { sm->PlaySoundPlayer(1); }, &SoundManager::SoundPlayer, "bonus", 1},
        {"unknown ship sound", [&] { sm->PlaySoundPlayer(7); }, &SoundManager::SoundPlayer, nullptr, 0},
        {"gun 3", [&] { sm->PlaySoundBulletPlayer(2); }, &SoundManager::SoundBulletPlayer, "gun3", 0.5f},
        {"no gun 9", [&] { sm->PlaySoundBulletPlayer(9); }, &SoundManager::SoundBulletPlayer, nullptr, 0},
        {"menu", [&] { sm->PlaySoundBg(Scene::HOME); }, &SoundManager::SoundBG, "menu", 1},
        {"no screen", [&] { sm->PlaySoundBg(static_cast<Scene>(9)); }, &SoundManager::SoundBG, nullptr, 0},
    };
    for (const Case& c : cases) {
        c.play();
        engine::AudioSource* s = sm->*c.source;
        if (c.clip) {
            ASSERT_TRUE(s->clip()) << c.what;
            EXPECT_EQ(s->clip()->Name(), c.clip) << c.what;
            EXPECT_TRUE(s->isPlaying()) << c.what;
            EXPECT_FLOAT_EQ(s->volume(), c.volume) << c.what;
        } else {
            EXPECT_FALSE(s->clip()) << c.what;
            EXPECT_FALSE(s->isPlaying()) << c.what;
        }
    }
}

TEST_F(SoundManagerTest, UnknownEnemySoundClearsTheChosenSource) {
    sm->PlaySoundEnemy(0);
    // The 0.2 s hit has to end first. Otherwise the next call would add a second source and leave
    // this one's clip alone.
    app.RunFor(0.3f);
    sm->PlaySoundEnemy(5);
    ASSERT_EQ(sm->SoundEnemies.size(), 1u);
    EXPECT_FALSE(sm->SoundEnemies[0]->clip());
    EXPECT_FALSE(sm->SoundEnemies[0]->isPlaying());
}

TEST_F(SoundManagerTest, ANewTrackCutsTheOldOneAndWithMusicOffIsOnlySet) {
    sm->clipSoundBgLevel = Clip("level", 5);
    sm->PlaySoundBg(Scene::HOME);
    sm->PlaySoundBg(Scene::SELECTLEVEL);
    EXPECT_EQ(sm->SoundBG->clip()->Name(), "level");
    EXPECT_TRUE(sm->SoundBG->isPlaying());
    // The level track is still playing here, so the call must both stop it and put the menu clip
    // in place.
    store->SetInt("music", 1);
    sm->PlaySoundBg(Scene::HOME);
    EXPECT_EQ(sm->SoundBG->clip()->Name(), "menu");
    EXPECT_FALSE(sm->SoundBG->isPlaying());
}

TEST_F(SoundManagerTest, TheMusicPlaysRoundUntilStopped) {
    sm->PlaySoundBg(Scene::HOME);  // a 5 s track
    // 12 s is two full rounds of the 5 s track and 2 s of the third.
    app.RunFor(12.f);
    EXPECT_TRUE(sm->SoundBG->isPlaying()) << "a level outlasts its track";
    sm->StopMusic();
    EXPECT_FALSE(sm->SoundBG->isPlaying());
}

TEST_F(SoundManagerTest, ALaterManagerBecomesTheInstance) {
    auto* later = w.CreateObject("later")->AddComponent<SoundManager>();
    EXPECT_EQ(&SoundManager::Instance(w), later);
}

}  // namespace

namespace {

TEST_F(SoundManagerTest, EffectsPlayOnTheirOwnSourcesMadeOnFirstUseAndHonourTheSwitch) {
    sm->clipCoin = Clip("coin", 0.2);
    sm->clipRocketBlast = Clip("blast", 1);
    // Sources are components of the manager's object, so the growth of this count shows how many
    // were made.
    const size_t sources = sm->gameObject().components().size();
    sm->PlaySoundEffect(SoundManager::Effect::Coin);
    sm->PlaySoundEffect(SoundManager::Effect::RocketBlast);
    auto* coin = sm->SoundEffects[static_cast<size_t>(SoundManager::Effect::Coin)];
    auto* blast = sm->SoundEffects[static_cast<size_t>(SoundManager::Effect::RocketBlast)];
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(blast, nullptr);
    EXPECT_NE(coin, blast) << "a coin does not cut the blast off";
    EXPECT_TRUE(coin->isPlaying());
    EXPECT_TRUE(blast->isPlaying());
    EXPECT_EQ(sm->gameObject().components().size(), sources + 2);
    sm->PlaySoundEffect(SoundManager::Effect::Food);  // no clip: nothing, no source
    EXPECT_EQ(sm->gameObject().components().size(), sources + 2);

    // Both clips, 0.2 s and 1 s, are over after this, so a coin source found playing below could
    // only have been started by the new call.
    app.RunFor(1.1f);
    store->SetInt("sound", 1);
    sm->PlaySoundEffect(SoundManager::Effect::Coin);
    EXPECT_FALSE(coin->isPlaying()) << "sound switched off";
}

}  // namespace
