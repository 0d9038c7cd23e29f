/*
 * Launches the ship's rocket in a headless world and checks what its blast does to enemies, items
 * and the ship, and when the rocket itself goes away. The fixture loads one rocket, clicks it away
 * and hands back the live component. The tests then move time forward and read the results from
 * the enemies' HitLogs, the items' active flags and the children of the rocket parent. That parent
 * holds both rockets and hit effects, so its children are told apart by name.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlayerTestWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "player/Rocket.h"
#include "shell/EventDispatcher.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Session.h"

namespace game::playertest {
namespace {

using engine::Vec3;

class RocketTest : public ::testing::Test {
  protected:
    PlayerTestWorld t;
    void SetUp() override { t.StopFire(); }

    // Expects an empty rocket parent: the new rocket must be its only child, so call this once per
    // test and before any blast leaves effects there.
    Rocket* Launch() {
        t.session->rocket = 1;
        t.ship->ClickRocket();
        EXPECT_EQ(t.parts.rockets->childCount(), 1u);
        return t.parts.rockets->GetChild(0)->GetComponent<Rocket>();
    }
    size_t HitEffects() const {
        size_t n = 0;
        for (const auto& c : t.parts.rockets->children()) n += c->name() == "RocketHit" ? 1 : 0;
        return n;
    }
};

TEST_F(RocketTest, TheBlastHitsEveryEnemyColliderOnTheFieldAndWipesOutOnlyHazards) {
    // Two "Enemy" colliders on one enemy, one enemy off the field.
    HitLog* big = t.MakeEnemy({-1, 3, 0}, {0.6f, 0.6f}, "Big");
    // The wing has no HitLog of its own, so a hit on its collider has to reach the one on its
    // parent.
    engine::GameObject* wing = t.w.CreateObject("Wing", &big->gameObject());
    wing->SetTag("Enemy");
    wing->SetLocalPosition({0.8f, 0, 0});
    wing->AddComponent<engine::Rigidbody2D>()->SetKinematic(true);
    wing->AddComponent<engine::Collider2D>()->SetBox({0.4f, 0.4f});
    HitLog* away = t.MakeEnemy({5, 3, 0}, {0.6f, 0.6f}, "Away");

    struct Placed {
        TypeItem kind;
        bool hazard;
        Item* item = nullptr;
    };
    std::vector<Placed> items{{TypeItem::Egg, true},         {TypeItem::Shit, true},
                              {TypeItem::BulletSpace, true}, {TypeItem::BulletChicken9, true},
                              {TypeItem::Drumstick, false},  {TypeItem::BonusBullet, false},
                              {TypeItem::Gold, false},       {TypeItem::Silver, false},
                              {TypeItem::Roast1, false},     {TypeItem::Roast2, false},
                              {TypeItem::Burger, false}};
    // Eleven items 0.6 apart run from x = -3 to x = 3, in one line below the enemies.
    float x = -3;
    for (Placed& p : items) {
        p.item = t.MakeItem(p.kind, {x, 1, 0}, TypeBullet::Bullet1);
        x += 0.6f;
    }
    const int32_t health = t.session->health;

    Rocket* rocket = Launch();
    t.app.RunFor(0.35f);
    ASSERT_TRUE(rocket->exploded());

    EXPECT_EQ(big->damages, (std::vector<float>{Rocket::kDamage, Rocket::kDamage}));
    EXPECT_TRUE(away->damages.empty());
    for (const Placed& p : items) {
        SCOPED_TRACE(static_cast<int>(p.kind));
        EXPECT_EQ(p.item->gameObject().activeSelf(), !p.hazard);
    }
    // One effect per thing hit: two enemy colliders plus four hazards make six.
    EXPECT_EQ(HitEffects(), 6u);
    EXPECT_EQ(t.session->health, health);
    EXPECT_FALSE(Session::Of(t.w).isDie);
    // Trail stopped, blast shown, rocket picture hidden.
    EXPECT_FALSE(rocket->goEff1->isEmitting());
    EXPECT_TRUE(rocket->goEff->gameObject().activeSelf());
    EXPECT_FALSE(rocket->gameObject().GetComponent<engine::SpriteRenderer>()->enabled());

    ASSERT_TRUE(t.app.RunForGameTime(1.1f));
    EXPECT_EQ(HitEffects(), 0u);
}

TEST_F(RocketTest, TheRocketGoesFourSecondsAfterItsBlastAndTheDisableEventThenFindsNone) {
    Rocket* rocket = Launch();
    engine::Handle<Rocket> handle(rocket);
    t.app.RunFor(0.35f);
    ASSERT_TRUE(rocket->exploded());
    // Counted while the rocket still listens, so the drop by one below shows that its listener
    // went with it.
    const size_t listeners = EventDispatcher::Instance(t.w).ListenerCount(EventID::Disable);
    ASSERT_TRUE(t.app.RunForGameTime(3.9f));
    EXPECT_TRUE(handle);
    ASSERT_TRUE(t.app.RunForGameTime(0.2f));
    EXPECT_FALSE(handle);
    EXPECT_EQ(EventDispatcher::Instance(t.w).ListenerCount(EventID::Disable), listeners - 1);
    // Nothing is asserted here: the event only has to pass without reaching the destroyed rocket.
    PostEvent(t.w, EventID::Disable);
}

TEST_F(RocketTest, TheDisableEventHidesARocketInFlightAndItStillExplodes) {
    Rocket* rocket = Launch();
    t.app.RunFrames(2);
    PostEvent(t.w, EventID::Disable);
    EXPECT_FALSE(rocket->gameObject().activeSelf());
    // The rocket is inactive by now, so its countdown to the blast must not depend on the object
    // being active.
    t.app.RunFor(0.35f);
    EXPECT_TRUE(rocket->exploded());
}

}  // namespace
}  // namespace game::playertest
