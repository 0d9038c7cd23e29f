// The meteor: its flight by the wave's side setting and speed, standing still
// outside play, the blast rule of its hits, its points and bonus, and leaving
// the field.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "enemies/EnemyTestWorld.h"
#include "engine/render/ParticleSystem.h"
#include "level/LevelState.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Session.h"

namespace game {
namespace {

using engine::Vec3;
using namespace enemytest;

class MeteorTest : public ::testing::Test {
  protected:
    EnemyWorld world;

    // As the loader places one: under the meteor parent, bonus cleared, then "Init".
    Meteor* Launch(int kind = 0, Vec3 pos = {0, 5, 0}, int health = 10, int side = 1, float speed = 1) {
        LevelState::Of(world.w).infoMap.idThienThach = side;
        LevelState::Of(world.w).infoMap.Speed = speed;
        engine::GameObject* o =
            world.w.Instantiate(world.loader->arrMeteor[static_cast<size_t>(kind)], world.meteors);
        o->SendMessage<msg::SetBonus>(TypeBullet::None);
        o->SetLocalPosition(pos);
        InfoEnemy info;
        info.Type = static_cast<TypeEnemy>(kind);
        info.Health = health;
        o->SendMessage<msg::MeteorInit>(info);
        return o->GetComponent<Meteor>();
    }
};

TEST_F(MeteorTest, TheWavesSideSettingGivesTheFlightDirection) {
    // The vector (-3.6, -6.4) has length about 7.34, so the unit direction is roughly (-0.49,
    // -0.87).
    const Vec3 left = Vec3{-3.6f, -6.4f, 0}.Normalized();
    const Vec3 right = Vec3{3.6f, -6.4f, 0}.Normalized();
    // Side 1 is straight down and 2 is left; the other values tried, 0, 3 and -5, all fall through
    // to the right.
    struct Case {
        int side;
        Vec3 dir;
    } cases[] = {{1, {0, -1, 0}}, {2, left}, {0, right}, {3, right}, {-5, right}};
    for (const Case& tc : cases) {
        SCOPED_TRACE("idThienThach " + std::to_string(tc.side));
        Meteor* m = Launch(0, {0, 5, 0}, 10, tc.side, 2);
        EXPECT_NEAR(m->arrow.x, tc.dir.x, 1e-5);
        EXPECT_NEAR(m->arrow.y, tc.dir.y, 1e-5);
        world.app.RunForGameTime(0.5f);
        // 0.1 x speed per call, 50 calls a second: 5 x speed units per second.
        const Vec3 moved = m->gameObject().position() - Vec3{0, 5, 0};
        // At speed 2 a call moves 0.2 units, and half a second holds 25 calls: 5 units. The
        // tolerance allows for one call more or less.
        EXPECT_NEAR(moved.Magnitude(), 5.f, 0.25f);
        EXPECT_NEAR(moved.Normalized().x, tc.dir.x, 1e-3);
        m->gameObject().SetActive(false);
    }
}

TEST_F(MeteorTest, TheStepIsFixedPerCallWhateverTheFrameRate) {
    // Half calls must carry over from frame to frame; dropping them would leave 40 calls a second
    // instead of 50.
    world.app.SetFrameTime(0.05f);  // 2.5 calls a frame
    Meteor* m = Launch(0, {0, 5, 0}, 10, 1, 1.5f);
    world.app.RunForGameTime(1.f);
    // 0.1 x 1.5 x 50 calls is 7.5 units, which takes the meteor from 5 to -2.5, give or take one
    // step of 0.15.
    EXPECT_NEAR(m->gameObject().position().y, 5 - 7.5f, 0.16f);
}

TEST_F(MeteorTest, MeteorsStandStillOutsidePlay) {
    Meteor* m = Launch(0, {1, 5, 0}, 10, 1, 3);
    for (StateGame s : {StateGame::PAUSE, StateGame::LOADING, StateGame::GAMEOVER, StateGame::NEXTLEVEL}) {
        Session::Of(world.w).state = s;
        world.app.RunFor(1.f);
        EXPECT_EQ(m->gameObject().position(), (Vec3{1, 5, 0})) << Name(s);
    }
    Session::Of(world.w).state = StateGame::PLAY;
    world.app.RunFor(0.1f);
    EXPECT_LT(m->gameObject().position().y, 5);
}

TEST_F(MeteorTest, AHitOfExactlySevenCountsAsAHundred) {
    struct Case {
        float hit;
        float left;
    } cases[] = {{7.f, 0}, {6.9f, 93.1f}, {7.1f, 92.9f}, {100.f, 0}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.hit);
        Meteor* m = Launch(0, {0, 5, 0}, 100);
        m->gameObject().SendMessage<msg::OnHit>(tc.hit);
        EXPECT_NEAR(m->HP, tc.left, 1e-4);
        m->gameObject().SetActive(false);
    }
    Meteor* tough = Launch(0, {0, 5, 0}, 101);
    tough->gameObject().SendMessage<msg::OnHit>(7.f);
    EXPECT_NEAR(tough->HP, 1, 1e-4);
}

TEST_F(MeteorTest, ADestroyedMeteorScoresItsKindPlusThreeAndDropsItsBonus) {
    const int32_t score = world.score();
    Meteor* m = Launch(2, {-1, 4, 0}, 5);
    m->gameObject().SendMessage<msg::SetBonus>(TypeBullet::BulletAll);
    m->gameObject().SendMessage<msg::OnHit>(5.f);
    EXPECT_EQ(m->HP, 0);
    EXPECT_EQ(world.score(), score + 5);
    const auto bonus = world.Items(TypeItem::BonusBullet);
    ASSERT_EQ(bonus.size(), 1u);
    EXPECT_EQ(bonus[0]->typeBullet, TypeBullet::BulletAll);
    EXPECT_NEAR(bonus[0]->gameObject().position().x, -1, 1e-4);
    EXPECT_FALSE(m->goBody->activeSelf());
    EXPECT_TRUE(m->effExplode->activeSelf());

    // It stops, waits 2 s, and is ready to be placed again.
    const Vec3 at = m->gameObject().position();
    world.app.RunFor(1.9f);
    EXPECT_EQ(m->gameObject().position(), at);
    EXPECT_TRUE(m->gameObject().activeSelf());
    world.app.RunFor(0.2f);
    EXPECT_FALSE(m->gameObject().activeSelf());
    EXPECT_FALSE(m->effExplode->activeSelf());
}

TEST_F(MeteorTest, ASecondHitInTheSameStepDoesNotScoreOrDropAgain) {
    const int32_t score = world.score();
    Meteor* m = Launch(1, {0, 4, 0}, 3);
    m->gameObject().SendMessage<msg::SetBonus>(TypeBullet::Bullet2);
    m->gameObject().SendMessage<msg::OnHit>(3.f);
    m->gameObject().SendMessage<msg::OnHit>(3.f);
    EXPECT_EQ(world.score(), score + 4);
    EXPECT_EQ(world.Items(TypeItem::BonusBullet).size(), 1u);
    // Reused for a later wave, it can be destroyed again.
    world.app.RunFor(2.1f);
    ASSERT_FALSE(m->gameObject().activeSelf());
    m->gameObject().SetActive(true);
    InfoEnemy info;
    info.Type = static_cast<TypeEnemy>(1);
    info.Health = 3;
    m->gameObject().SendMessage<msg::MeteorInit>(info);
    m->gameObject().SendMessage<msg::OnHit>(3.f);
    EXPECT_EQ(world.score(), score + 8);
}

TEST_F(MeteorTest, WithoutABonusTheReleasedItemHidesItself) {
    Meteor* m = Launch(0, {0, 4, 0}, 1);
    m->gameObject().SendMessage<msg::OnHit>(2.f);
    EXPECT_EQ(world.AllItems(), 1u);
    EXPECT_EQ(world.ActiveItems(), 0u);
    EXPECT_EQ(world.score(), 3);
}

TEST_F(MeteorTest, AMeteorThatLeavesTheFieldScoresAndDropsNothing) {
    // Steps of 0.2 lead from -6.5 over -6.7 and -6.9 to -7.1, the first position past -7. One step
    // more would be -7.3 and fail the lower limit below.
    Meteor* m = Launch(1, {0, -6.5f, 0}, 10, 1, 2);
    ASSERT_TRUE(world.app.RunUntil([&] { return !m->goBody->activeSelf(); }, 2));
    EXPECT_LE(m->gameObject().position().y, -7);
    EXPECT_GT(m->gameObject().position().y, -7.25f) << "it stops at once";
    EXPECT_FALSE(m->effExplode->activeSelf());
    EXPECT_EQ(world.score(), 0);
    EXPECT_EQ(world.AllItems(), 0u);
    world.app.RunFor(2.05f);
    EXPECT_FALSE(m->gameObject().activeSelf());
    EXPECT_EQ(m->goBody->localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(MeteorTest, AHiddenMeteorFliesNoMoreAndAReusedOneFliesOnce) {
    Meteor* m = Launch(0, {0, 5, 0}, 10, 1, 1);
    PostEvent(world.w, EventID::Disable);
    EXPECT_FALSE(m->gameObject().activeSelf());
    world.app.RunFor(0.5f);
    EXPECT_FALSE(m->IsInvoking("Move"));

    // Placed again while an old flight might still be pending: one step per call only.
    m->gameObject().SetActive(true);
    m->gameObject().SetLocalPosition({0, 5, 0});
    InfoEnemy info;
    info.Health = 10;
    m->Init(info);
    m->Init(info);
    world.app.RunForGameTime(1.f);
    EXPECT_NEAR(m->gameObject().position().y, 0, 0.15f);
}

// Hidden by a level reset in the middle of its explosion, a meteor placed again must not fly
// with the old blast shown, and its next destruction must show a fresh one.
TEST_F(MeteorTest, AReusedMeteorExplodesAfreshOnlyWhenDestroyedAgain) {
    Meteor* m = Launch(1, {0, 5, 0}, 10, 1, 0.1f);
    m->gameObject().SendMessage<msg::OnHit>(7.f);
    ASSERT_TRUE(m->effExplode->activeSelf());
    PostEvent(world.w, EventID::Disable);

    m->gameObject().SetActive(true);  // as the loader's lookup wakes it
    m->gameObject().SetLocalPosition({0, 5, 0});
    InfoEnemy info;
    info.Type = TypeEnemy::Enemy2;
    info.Health = 10;
    m->Init(info);
    world.app.RunFor(1.5f);
    EXPECT_TRUE(m->goBody->activeSelf());
    EXPECT_FALSE(m->effExplode->activeSelf());

    m->gameObject().SendMessage<msg::OnHit>(7.f);
    ASSERT_TRUE(m->effExplode->activeSelf());
    world.app.RunFrames(2);
    EXPECT_GT(m->effExplode->GetComponent<engine::ParticleSystem>()->particleCount(), 0u);
}

}  // namespace
}  // namespace game
