// The bosses on a headless play field: the volley boss's bonus bands, the
// shot boss's patterns, its killing hit and death, and the boss bullet.

#include <gtest/gtest.h>

#include "EnemyTestWorld.h"
#include "enemies/Boss.h"
#include "enemies/BossBullet.h"
#include "enemies/ShotBoss.h"
#include "enemies/VolleyBoss.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/shots/ShotBullet.h"
#include "engine/shots/ShotController.h"
#include "engine/shots/ShotPool.h"
#include "level/LevelState.h"
#include "scene/BossTemplates.h"
#include "scene/GameplayScene.h"
#include "scene/PlayerScene.h"
#include "shell/GameManager.h"
#include "shell/Session.h"

namespace game {
namespace {

using enemytest::EnemyWorld;

class BossTest : public ::testing::Test {
  protected:
    EnemyWorld world;
    engine::ShotPool* pool = nullptr;

    void SetUp() override {
        engine::Physics2D::Install(world.w, kFieldContactGrid);
        pool = BossTemplates::BuildShotPool(world.w, nullptr, *world.gamePlay);
        world.OpenGate();
    }

    // A boss from template `index` under the loader, at its resting place, sent "Init".
    template <typename T>
    T* Make(int index) {
        engine::GameObject* o = world.w.Instantiate(BossTemplates::Boss(index), &world.loaderObj());
        o->SetPosition({0, 2, 0});
        o->SendMessage<msg::BossInit>();
        return o->GetComponent<T>();
    }
    static engine::ShotController* Gun(ShotBoss& b, size_t i) {
        return b.goShotList[i]->GetComponent<engine::ShotController>();
    }
    static float Bar(Boss& b) { return b.spriteHealth->localScale().x; }
};

TEST_F(BossTest, VolleyBossPaysEachBonusBandOnceInOrder) {
    auto* boss = Make<VolleyBoss>(0);
    EXPECT_EQ(boss->MaxHealth, 1500);
    struct Hit {
        float damage;
        size_t bonuses;  // on the field after the hit
    };
    const Hit hits[] = {{500, 0}, {100, 1}, {50, 1}, {400, 2}, {10, 2}, {290, 3}, {100, 3}};
    for (const Hit& h : hits) {
        boss->gameObject().SendMessage<msg::OnHit>(h.damage);
        EXPECT_EQ(world.ItemCount(TypeItem::BonusBullet), h.bonuses) << "health " << boss->Health;
    }
    EXPECT_FLOAT_EQ(Bar(*boss), 50.f / 1500.f);
}

TEST_F(BossTest, VolleyBossHitThatJumpsABandPaysNoBandAfterIt) {
    auto* boss = Make<VolleyBoss>(0);
    boss->gameObject().SendMessage<msg::OnHit>(1200.f);  // to 300: fraction 0.2
    boss->gameObject().SendMessage<msg::OnHit>(200.f);   // to 100: fraction 0.067
    EXPECT_EQ(world.ItemCount(TypeItem::BonusBullet), 0u);
}

// The full health follows the firepower the ship brings to the fight (what of its volleys meets
// the boss), up to the top level.
TEST_F(BossTest, FullHealthGrowsWithTheShipsFirepowerAtInit) {
    BossEntry entry = *GameBossTable().bosses[3];
    entry.health = 500;
    entry.healthPerWeaponLevel = 100;
    struct Case {
        TypeBullet kind;
        int32_t weaponLevel;
        float health;
    };
    const Case cases[] = {
        {TypeBullet::Bullet1, 1, 500},
        {TypeBullet::Bullet1, 4, 800},
        // Level 5's two 15-degree bullets meet a boss only while it is near (69 % of the distances).
        {TypeBullet::Bullet1, 5, 500 + 100 * 3.382f},
        // 1.8 a bullet every 0.12 s: each level is worth one and a half of the first weapon's.
        {TypeBullet::Bullet2, 2, 700},
        {TypeBullet::Bullet1, 40, 500 + 100 * (Boss::kTopWeaponLevel - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weaponLevel);
        world.session->typeBullet = c.kind;
        world.session->bullet = c.weaponLevel;
        engine::GameObject* o = world.w.Instantiate(BossTemplates::Boss(entry), &world.loaderObj());
        o->SendMessage<msg::BossInit>();
        const auto* boss = o->GetComponent<ShotBoss>();
        EXPECT_NEAR(boss->MaxHealth, c.health, 0.01f);
        EXPECT_FLOAT_EQ(boss->Health, boss->MaxHealth);
    }
    // The volley boss keeps its 1500 whatever the weapon.
    world.session->bullet = 7;
    EXPECT_FLOAT_EQ(Make<VolleyBoss>(0)->MaxHealth, 1500);
}

TEST_F(BossTest, ShotBossTravelsOnPatternZeroAndRestsOnPatternOne) {
    auto* boss = Make<ShotBoss>(2);
    boss->gameObject().SendMessage<msg::MoveDone>();
    boss->CancelInvoke("Move");  // parked where its entry left it, the worst case
    EXPECT_TRUE(Gun(*boss, 0)->running());
    EXPECT_FALSE(Gun(*boss, 1)->running());
    EXPECT_EQ(Gun(*boss, 0)->target.get(), &world.ship->gameObject());
    // Its first volley leaves after the pattern's start delay (and the announcing flare).
    ASSERT_NE(Gun(*boss, 0)->program(), nullptr);
    world.app.RunForGameTime(Gun(*boss, 0)->program()->delay - 0.05f);
    EXPECT_EQ(pool->ActiveCount(), 0u);
    world.app.RunForGameTime(1);
    EXPECT_GT(pool->ActiveCount(), 0u);
    boss->Attack();
    EXPECT_FALSE(Gun(*boss, 0)->running());
    EXPECT_TRUE(Gun(*boss, 1)->running());
    // The whole cycle runs on its own: a move within 6 s and a rest within 13 s after it.
    ASSERT_TRUE(world.app.RunUntil([&] { return Gun(*boss, 0)->running(); }, 7));
    ASSERT_TRUE(world.app.RunUntil([&] { return Gun(*boss, 1)->running(); }, 13));
    const engine::Vec3 at = boss->gameObject().position();
    EXPECT_LE(std::fabs(at.x), 2.5f + 1e-3f);
    EXPECT_GE(at.y, -1e-3f);
    EXPECT_LE(at.y, 3.5f + 1e-3f);
}

TEST_F(BossTest, TheBarStaysBelowTheDisplayStripAndTheBossOverItsBullets) {
    for (int index : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(index);
        auto* boss = Make<Boss>(index);
        engine::GameObject* bar = boss->spriteHealth->parent();
        ASSERT_NE(bar, nullptr);
        // Where there is room it rides above the boss; at the top of the field it stays in view.
        for (float y : {-1.f, 2.f, 3.5f, 6.f}) {
            boss->gameObject().SetPosition({0, y, 0});
            world.app.RunFrames(1);
            const float top = bar->position().y + 0.11f;  // the bar's upper edge
            EXPECT_LE(top, kHudBottomY) << "boss at " << y;
            if (y < 2.5f) {
                EXPECT_GT(bar->position().y, y + 1.f) << "boss at " << y;
            }
        }
        EXPECT_GT(boss->spriteRender->sortingOrder, pool->sortingOrder);
        boss->gameObject().SetActive(false);
    }
}

// A fair start: after the entry flight (from y 8 to -1 over 3 s) no bullet reaches the ship's
// place for 2 s, and every aimed volley is announced by the flare on its gun first.
TEST_F(BossTest, NoBulletReachesTheShipSoonerThanTwoSecondsAfterTheEntry) {
    for (int index : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(index);
        auto* boss = Make<ShotBoss>(index);
        engine::GameObject& o = boss->gameObject();
        o.SetPosition({0, 8, 0});
        world.w.tweens().MoveY(&o, -1, 3);
        world.app.RunForGameTime(3);
        o.SendMessage<msg::MoveDone>();
        boss->CancelInvoke("Move");  // parked in reach, the worst case
        const engine::Vec3 ship{0, -4, 0};
        double first = -1;
        bool told = false;
        const double end = world.w.time();
        while (world.w.time() - end < 6) {
            world.app.RunFrames(1);
            for (size_t g = 0; g < 2; ++g)
                told |= Gun(*boss, g)->telling() && Gun(*boss, g)->tell->activeSelf();
            for (const auto& b : pool->gameObject().children())
                if (first < 0 && b->activeSelf() && (b->position() - ship).Magnitude() < 0.8f)
                    first = world.w.time() - end;
        }
        EXPECT_TRUE(first < 0 || first >= 2.0)
            << "a bullet reached the ship " << first << " s after the entry";
        if (index != 4) {  // boss 4 aims none
            EXPECT_TRUE(told) << "its aimed volleys are announced";
        }
        Gun(*boss, 0)->StopAllShots();
        Gun(*boss, 1)->StopAllShots();
        o.SetActive(false);
    }
}

TEST_F(BossTest, FirstFamilyMemberStartsItsCycleWhenFirstActive) {
    auto* boss = Make<ShotBoss>(1);
    EXPECT_FALSE(Gun(*boss, 0)->running());
    world.app.RunFrames(1);  // its first frame, still on the entry flight
    EXPECT_TRUE(Gun(*boss, 0)->running());
    EXPECT_TRUE(boss->IsInvoking("Move") || world.w.tweens().IsTweening(&boss->gameObject()))
        << "its first move is on its way";
}

TEST_F(BossTest, KillingHitClearsTheFieldShowersRewardsAndEndsTheWave) {
    auto* boss = Make<ShotBoss>(3);
    boss->gameObject().SendMessage<msg::MoveDone>();
    boss->CancelInvoke("Move");
    world.app.RunForGameTime(4.f);
    ASSERT_GT(pool->ActiveCount(), 0u);
    Item* egg = world.director->InstanceBulletBoss1({0, 0, 0});
    const int defeated = Session::Of(world.w).bossesDefeated;

    boss->gameObject().SendMessage<msg::OnHit>(boss->MaxHealth + 500);
    EXPECT_EQ(boss->Health, 0);
    EXPECT_TRUE(boss->isDie);
    EXPECT_FLOAT_EQ(Bar(*boss), 0);
    EXPECT_EQ(pool->ActiveCount(), 0u);
    EXPECT_FALSE(egg->gameObject().activeSelf());
    EXPECT_EQ(Session::Of(world.w).bossesDefeated, defeated + 1);
    const size_t rewards = world.ItemCount(TypeItem::Gold) + world.ItemCount(TypeItem::Silver) +
                           world.ItemCount(TypeItem::Roast1) + world.ItemCount(TypeItem::Roast2);
    EXPECT_GE(rewards, 30u);
    EXPECT_LE(rewards, 44u);
    EXPECT_EQ(world.ItemCount(TypeItem::Drumstick), 0u) << "member 3 showers coins and meat";

    // Later hits change nothing; the dead boss starts no pattern.
    boss->gameObject().SendMessage<msg::OnHit>(10.f);
    EXPECT_EQ(Session::Of(world.w).bossesDefeated, defeated + 1);
    boss->ShotControl(0);
    EXPECT_FALSE(Gun(*boss, 0)->running());

    EXPECT_FALSE(LevelState::Of(world.w).isDone);
    world.app.RunForGameTime(2.1f);
    EXPECT_TRUE(LevelState::Of(world.w).isDone);
    EXPECT_FALSE(boss->gameObject().activeSelf());
    EXPECT_EQ(pool->ActiveCount(), 0u);
}

TEST_F(BossTest, PatternKeysWorkOnlyInDevelopmentAndNotAfterDeath) {
    engine::Input& in = engine::Input::Install(world.w);
    auto* boss = Make<ShotBoss>(4);
    auto press = [&](int digit) {
        in.FeedKey(engine::DigitKey(digit), true);
        world.app.RunFrames(1);
        in.FeedKey(engine::DigitKey(digit), false);
        world.app.RunFrames(1);
    };
    press(2);
    EXPECT_FALSE(Gun(*boss, 1)->running()) << "a player cannot steer the boss";
    Session::Of(world.w).devMode = true;
    press(2);
    EXPECT_TRUE(Gun(*boss, 1)->running());
    press(1);
    EXPECT_TRUE(Gun(*boss, 0)->running());
    EXPECT_FALSE(Gun(*boss, 1)->running());
    boss->gameObject().SendMessage<msg::OnHit>(1e6f);
    press(2);
    EXPECT_FALSE(Gun(*boss, 1)->running());
}

// Counts the ship's hits.
struct Target final : engine::Component {
    int hits = 0;
    void Awake() override { OnMessage<msg::ShipHit>(&Target::Hit); }
    void Hit() { ++hits; }
};

TEST_F(BossTest, BossBulletLeavesPastTenUnitsAndFliesOnThroughTheShip) {
    engine::GameObject* ship = world.w.CreateObject("Ship");
    ship->SetTag("Player");
    ship->SetPosition({0, -3, 0});
    auto* target = ship->AddComponent<Target>();
    auto* c = ship->AddComponent<engine::Collider2D>();
    c->SetCircle(0.4f);
    c->SetTrigger(true);
    c->SetLayer(3);

    const engine::ShotBulletLook look;
    engine::ShotBullet* down = pool->Take(look, {0, 0, 0}, -90);
    down->speed = 3;
    engine::ShotBullet* away = pool->Take(look, {0, 0, 0}, 0);
    away->speed = 25;
    ASSERT_NE(down->gameObject().GetComponent<BossBullet>(), nullptr);
    world.app.RunForGameTime(1.5f);
    EXPECT_EQ(target->hits, 1);
    EXPECT_TRUE(down->gameObject().activeSelf()) << "the bullet carries on";
    EXPECT_FALSE(away->gameObject().activeSelf());
}

}  // namespace
}  // namespace game
