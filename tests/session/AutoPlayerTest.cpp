// The autoplay bot on the ship's play field: it holds the ship (full speed),
// dodges what falls at it, steers under an enemy, keeps under a boss, fires a rocket into a
// crowded field, and lifts its finger when play stops. It plays within a person's limits: it
// notices a newly drawn thing a reaction time late and drags no faster than a hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/shots/ShotController.h"
#include "engine/shots/ShotPattern.h"
#include "engine/shots/ShotPool.h"
#include "player/PlayerTestWorld.h"
#include "session/AutoPlayer.h"
#include "shell/Session.h"

namespace game {
namespace {

using playertest::PlayerTestWorld;

class AutoPlayerTest : public ::testing::Test {
  protected:
    PlayerTestWorld world;
    AutoPlayer* bot = nullptr;

    void StartBot() {
        world.EndSafePeriod();
        world.StopFire();  // nothing shoots the test's hazards and enemies away
        bot = world.w.CreateObject("Bot")->AddComponent<AutoPlayer>();
        world.app.RunFrames(3);
    }
};

TEST_F(AutoPlayerTest, HoldsTheShipSoThePlayRunsAtFullSpeed) {
    world.EndSafePeriod();
    EXPECT_FLOAT_EQ(world.w.timeScale(), PlayerController::kSlowMotion);
    bot = world.w.CreateObject("Bot")->AddComponent<AutoPlayer>();
    world.app.RunFrames(3);
    EXPECT_TRUE(bot->touching());
    EXPECT_FLOAT_EQ(world.w.timeScale(), 1);
}

TEST_F(AutoPlayerTest, DodgesEggsAndDroppingsFallingOnTheShip) {
    struct Case {
        TypeItem kind;
        float dx;  // where above the ship it falls
    };
    for (bool withBot : {false, true}) {
        PlayerTestWorld w;
        w.EndSafePeriod();
        w.StopFire();
        if (withBot) w.w.CreateObject("Bot")->AddComponent<AutoPlayer>();
        w.app.RunFrames(3);
        for (const Case c :
             {Case{TypeItem::Egg, 0}, Case{TypeItem::Shit, 0.2f}, Case{TypeItem::Egg, -0.3f}}) {
            if (Session::Of(w.w).isDie) break;
            const engine::Vec3 ship = w.shipPos();
            w.MakeItem(c.kind, {ship.x + c.dx, ship.y + 4.5f, 0});
            ASSERT_TRUE(w.app.RunForGameTime(1.5f));
        }
        EXPECT_EQ(Session::Of(w.w).isDie, !withBot) << (withBot ? "with the bot" : "without the bot");
    }
}

TEST_F(AutoPlayerTest, SteersUnderAnEnemy) {
    StartBot();
    world.MakeEnemy({2.5f, 3.f, 0});
    ASSERT_TRUE(world.app.RunForGameTime(2));
    EXPECT_NEAR(world.shipPos().x, 2.5f, 0.3f);
    EXPECT_LT(world.shipPos().y, -1.5f);  // it stays low
}

// A boss is fought from under it, lower than an ordinary enemy; an egg is dodged without
// leaving the boss's width.
TEST_F(AutoPlayerTest, KeepsUnderABossWhileItDodges) {
    StartBot();
    world.MakeEnemy({2.f, 2.5f, 0}, {2.1f, 1.5f}, "Boss");
    ASSERT_TRUE(world.app.RunForGameTime(2));
    EXPECT_NEAR(world.shipPos().x, 2.f, 0.3f);
    EXPECT_NEAR(world.shipPos().y, bot->bossY, 0.3f);
    for (float dx : {0.f, 0.3f, -0.2f}) {
        const engine::Vec3 ship = world.shipPos();
        world.MakeItem(TypeItem::Egg, {ship.x + dx, ship.y + 4.f, 0});
        float farthest = 0;
        for (int frame = 0; frame < 90; ++frame) {
            world.app.RunFrames(1);
            farthest = std::max(farthest, std::fabs(world.shipPos().x - 2.f));
        }
        EXPECT_FALSE(Session::Of(world.w).isDie);
        EXPECT_LT(farthest, 1.05f) << "left the boss's width to dodge " << dx;
    }
}

// An egg drawn right over the resting ship: for a reaction time the ship does not stir, then it
// gets out of the way.
TEST_F(AutoPlayerTest, NoticesANewlyDrawnEggOnlyAReactionTimeLate) {
    StartBot();
    ASSERT_TRUE(world.app.RunForGameTime(2));  // settled where it rests
    const engine::Vec3 before = world.shipPos();
    world.MakeItem(TypeItem::Egg, {before.x, before.y + 3.5f, 0});
    const double drawn = world.w.unscaledTime();
    float moved = 0;
    while (world.w.unscaledTime() - drawn < bot->reactionSeconds - 0.02f) {
        world.app.RunFrames(1);
        moved = std::max(moved, std::hypot(world.shipPos().x - before.x, world.shipPos().y - before.y));
    }
    EXPECT_LT(moved, 1e-3f) << "it moved before it could have seen the egg";
    ASSERT_TRUE(world.app.RunForGameTime(1.5f));
    EXPECT_FALSE(Session::Of(world.w).isDie);
    EXPECT_GT(std::fabs(world.shipPos().x - before.x), 0.5f);
}

// Sent after an enemy across the field, the finger speeds up no faster than a hand and never
// goes faster than a quick drag.
TEST_F(AutoPlayerTest, DragsTheShipNoFasterThanAHand) {
    StartBot();
    ASSERT_TRUE(world.app.RunForGameTime(2));
    world.MakeEnemy({3.f, 3.f, 0});
    engine::Vec3 last = world.shipPos();
    float lastSpeed = 0, fastest = 0, sharpest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        world.app.RunFrames(1);
        const float dt = world.w.unscaledDeltaTime();
        const engine::Vec3 now = world.shipPos();
        const float speed = std::hypot(now.x - last.x, now.y - last.y) / dt;
        fastest = std::max(fastest, speed);
        sharpest = std::max(sharpest, (speed - lastSpeed) / dt);
        last = now;
        lastSpeed = speed;
    }
    EXPECT_GT(world.shipPos().x, 2.f) << "it got there";
    EXPECT_LE(fastest, bot->maxSpeed * 1.01f);
    EXPECT_LE(sharpest, bot->maxAccel * 1.05f);
}

// A boss's gun announces an aimed shot: the bot, resting under the boss, steps off its spot before
// the shot leaves, but not before it could have seen the tell.
TEST_F(AutoPlayerTest, StepsOffItsSpotWhenABossGunsTellLights) {
    StartBot();
    world.MakeEnemy({0, 2.5f, 0}, {2.1f, 1.5f}, "Boss");
    ASSERT_TRUE(world.app.RunForGameTime(2));
    engine::GameObject* boss = world.w.Find("Boss");
    ASSERT_NE(boss, nullptr);
    auto* pool = world.w.CreateObject("Pool")->AddComponent<engine::ShotPool>();
    auto* gun = world.w.CreateObject("Gun", boss)->AddComponent<engine::ShotController>();
    const engine::ShotParseResult parsed = engine::ParseShotPattern(
        R"({"steps": [{"fire": {"speed": 2, "tell": 1, "direction": {"type": "aim"}}}, {"wait": 30}]})");
    ASSERT_TRUE(parsed.ok()) << parsed.error.reason;
    gun->SetPattern(&*parsed.pattern);
    gun->pool = pool;
    gun->target = &world.ship->gameObject();
    const float from = world.shipPos().x;
    gun->StartShotRoutine();
    world.app.RunFrames(1);
    ASSERT_TRUE(gun->telling());
    const double lit = world.w.unscaledTime();
    float early = 0, moved = 0;
    while (gun->telling()) {
        world.app.RunFrames(1);
        const float off = std::fabs(world.shipPos().x - from);
        if (world.w.unscaledTime() - lit < bot->reactionSeconds - 0.02f) early = std::max(early, off);
        moved = std::max(moved, off);
    }
    EXPECT_LT(early, 1e-3f) << "it moved before it could have seen the tell";
    EXPECT_GT(moved, 0.8f) << "it stayed where the shot was aimed";
}

TEST_F(AutoPlayerTest, FiresARocketIntoACrowdedField) {
    StartBot();
    world.session->AddRocket(2);
    const int32_t rockets = world.session->rocket;
    world.app.RunFrames(5);
    EXPECT_EQ(world.session->rocket, rockets);  // an empty field gets none
    for (int i = 0; i < 16; ++i) world.MakeEnemy({-3.f + 0.4f * static_cast<float>(i), 4.f, 0}, {0.3f, 0.3f});
    world.app.RunFrames(5);
    EXPECT_EQ(world.session->rocket, rockets - 1);
    EXPECT_EQ(bot->rocketsFired(), 1);
}

TEST_F(AutoPlayerTest, LiftsItsFingerWhilePlayStops) {
    StartBot();
    ASSERT_TRUE(bot->touching());
    world.session->ChangeState(StateGame::PAUSE);
    world.app.RunFrames(3);  // lifted, then shown as ended for a frame
    EXPECT_FALSE(bot->touching());
    EXPECT_EQ(world.input->touchCount(), 0);
    world.session->ChangeState(StateGame::PLAY);
    world.w.SetTimeScale(1);
    world.app.RunFrames(3);
    EXPECT_TRUE(bot->touching());
}

}  // namespace
}  // namespace game
