// The space chicken: its approach and fire, the shoot-down with its pilot and
// points, the falling wreck, and when it stays silent.

#include <gtest/gtest.h>

#include <cmath>

#include "enemies/EnemyTestWorld.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/LevelState.h"
#include "scene/PlayerScene.h"

namespace game {
namespace {

using engine::Vec3;
using namespace enemytest;

// Counts the contacts of a stand-in for the ship or one of its bullets with one object.
class Touches final : public engine::Component {
  public:
    // While this is null no contact counts, as the address of a real object never equals null.
    const engine::GameObject* with = nullptr;
    int count = 0;
    // The comparison runs before the addition, so a contact with the chosen object adds 1 and a
    // contact with another object adds 0.
    void OnTriggerEnter(engine::Collider2D& other) override { count += &other.gameObject() == with; }
    // Solid contacts count like trigger contacts, so the result does not depend on which kind the
    // colliders report.
    void OnCollisionEnter(engine::Collider2D& other) override { OnTriggerEnter(other); }
};

// Every test gets its own world. The helpers hand out plain pointers into it, so nothing they
// return may outlive the test.
class SpaceChickenTest : public ::testing::Test {
  protected:
    EnemyWorld world;

    void SetUp() override { world.OpenGate(); }

    // As the loader makes one: hidden (scale 0) off the field, its bonus cleared.
    SpaceChicken* Made() {
        // The copy is shrunk, parented and then parked. The position comes after the parenting, so
        // the parked place is what counts in the end. InitChicken has not run yet, which is the
        // state the first test looks at.
        engine::GameObject* o = world.w.Instantiate(world.loader->arrChicken[kSpace], nullptr);
        o->SetLocalScale(0.f);
        o->SetParent(&world.loaderObj(), true);
        o->SetPosition(LevelLoader::kParked);
        o->SendMessage<msg::SetBonus>(TypeBullet::None);
        return o->GetComponent<SpaceChicken>();
    }

    // The cell is column 2, row 1, the same pair the approach test gives to GridToVector. The
    // health fills both Health and Health2. The sign of the arrow chooses the side it comes in
    // from: -1 starts it at x = -5.
    static InfoEnemy Cell(int health = 6, int arrow = 1) {
        InfoEnemy info;
        info.Type = TypeEnemy::Enemy7;
        info.Health = health;
        info.dx = 2;
        info.dy = 1;
        info.Arrow = arrow;
        return info;
    }

    // Bullets drop out of this count when their flight ends, so it gives those in flight and not
    // the shots fired in total.
    size_t Shots() { return world.ItemCount(TypeItem::BulletSpace); }

    // Pilots: chickens under the loader other than space chickens.
    std::vector<Chicken*> Pilots() {
        // SpaceChicken derives from Chicken, so the search by component type finds the vehicles as
        // well. The cast sorts them out and leaves only what a shoot-down released.
        std::vector<Chicken*> all, out;
        world.loaderObj().GetComponentsInChildren<Chicken>(all, false);
        for (Chicken* c : all)
            if (!dynamic_cast<SpaceChicken*>(c)) out.push_back(c);
        return out;
    }
};

TEST_F(SpaceChickenTest, HitsAndShotsBeforeItsStartDoNothing) {
    SpaceChicken* s = Made();
    s->gameObject().SetPosition({0, 2, 0});  // inside the field, but not started
    s->gameObject().SendMessage<msg::OnHit>(50.f);
    // The 50 points would have used up the 10 several times over, so an unchanged value shows that
    // the hit was ignored and not merely survived.
    EXPECT_EQ(s->Health, 10);
    EXPECT_FALSE(s->isDie);
    s->Attack2();
    EXPECT_EQ(Shots(), 0u);
    EXPECT_TRUE(Pilots().empty());
}

TEST_F(SpaceChickenTest, ItComesInFromItsSideFiresAtOnceThenOnItsOwnTimer) {
    SpaceChicken* s = Made();
    s->InitChicken(Cell(6, -1));
    engine::GameObject& o = s->gameObject();
    const Vec3 cell = LevelState::Of(world.w).GridToVector(2, 1, 0.8f);
    EXPECT_EQ(s->posInit, cell);
    // The start is already at the height of the cell, so only x has to change on the way in.
    EXPECT_EQ(o.localPosition(), (Vec3{-5, cell.y, 0}));
    EXPECT_EQ(o.localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(s->Health, 6);
    // Health is used up before the shoot-down and Health2 only after it, by hits on the wreck.
    // Both start from the same value in the cell.
    EXPECT_EQ(s->Health2, 6);
    EXPECT_TRUE(s->isInit);
    EXPECT_EQ(Shots(), 1u) << "one shot at once, still beside the field";

    // The approach is over within this time, and the small extra keeps the check off the exact
    // frame on which it ends.
    world.app.RunFor(2.05f);
    EXPECT_NEAR(o.localPosition().x, cell.x, 1e-4);
    EXPECT_EQ(Shots(), 2u) << "the repeating fire starts with a shot";
    EXPECT_TRUE(s->IsInvoking("Attack2"));
    world.app.RunFor(4.1f);
    // Only a minimum is checked, so the test does not pin the interval between two shots.
    EXPECT_GE(Shots(), 3u);
}

TEST_F(SpaceChickenTest, ItsBulletsFlyTwentyUnitsFromTheOriginTowardsTheShip) {
    world.ship->gameObject().SetPosition({3, -4, 0});
    SpaceChicken* s = Made();
    s->InitChicken(Cell());
    world.app.RunFor(2.05f);
    const Vec3 from = s->gameObject().position();
    const auto shots = world.Items(TypeItem::BulletSpace);
    // One shot comes from InitChicken and one from the arrival. The last one is examined, because
    // its angle must fit the position read after the approach.
    ASSERT_EQ(shots.size(), 2u);
    Item* shot = shots.back();
    // The angle runs from the ship at (3, -4) to the vehicle, in degrees. Taking off 90 makes it 0
    // for a vehicle straight above the ship, where atan2 gives 90.
    const float expected = std::atan2(from.y + 4, from.x - 3) * 57.29578f - 90;
    EXPECT_NEAR(shot->gameObject().rotation(), expected, 1e-3);
    ASSERT_TRUE(world.app.RunUntil([&] { return !shot->gameObject().activeSelf(); }, 8.2f))
        << "gone when its flight ends";
    // The ship lies 5 units from the origin in direction (0.6, -0.8), and 20 times that is (12,
    // -16). The end point is therefore measured from the origin and not from the vehicle that
    // fired.
    EXPECT_NEAR(shot->gameObject().position().x, 12, 1e-3);
    EXPECT_NEAR(shot->gameObject().position().y, -16, 1e-3);
}

TEST_F(SpaceChickenTest, AVehicleScaledToZeroFiresNothing) {
    SpaceChicken* s = Made();
    // The state is set by hand because InitChicken would also scale the vehicle up and fire. With
    // it started and healthy, the zero scale is the only thing left to hold back the first shot.
    s->isInit = true;
    s->Health = 5;
    s->gameObject().SetPosition({0, 2, 0});
    s->Attack2();
    EXPECT_EQ(Shots(), 0u);
    s->gameObject().SetLocalScale(1.f);
    s->Attack2();
    EXPECT_EQ(Shots(), 1u);
}

TEST_F(SpaceChickenTest, TheKillingHitReleasesOnePilotWithTheBonusAndFivePoints) {
    SpaceChicken* s = Made();
    s->InitChicken(Cell(6));
    // The bonus is set after Made, which clears it, and before the kill, when the pilot takes it
    // over.
    s->gameObject().SendMessage<msg::SetBonus>(TypeBullet::Bullet2);
    world.app.RunFor(2.05f);
    // The score is read just before the hits, so nothing earned earlier can blur the difference of
    // 5.
    const int32_t score = world.score();
    s->gameObject().SendMessage<msg::OnHit>(4.f);
    // The first hit takes the health from 6 to 2, which is not yet a shoot-down.
    EXPECT_TRUE(Pilots().empty());
    s->gameObject().SendMessage<msg::OnHit>(4.f);
    // The second hit takes 4 from the remaining 2. The value stops at 0 and does not go to -2.
    EXPECT_EQ(s->Health, 0);
    EXPECT_TRUE(s->isDie);
    EXPECT_EQ(world.score(), score + 5);
    const auto pilots = Pilots();
    ASSERT_EQ(pilots.size(), 1u);
    Chicken* pilot = pilots[0];
    // The pilot has its own health of 10 and does not inherit the 6 from the vehicle's cell.
    EXPECT_EQ(pilot->Health, 10);
    EXPECT_EQ(pilot->idBonus, TypeBullet::Bullet2);
    EXPECT_EQ(pilot->posInit, s->posInit);
    EXPECT_NEAR(pilot->gameObject().position().x, s->gameObject().position().x, 1e-4);
    EXPECT_NEAR(pilot->gameObject().position().y, s->gameObject().position().y, 1e-4);
    EXPECT_FALSE(pilot->isDone) << "a pilot never dives";
    EXPECT_EQ(s->spriteRender->sprite(), "space_wreck");

    // Later hits wear the wreck down and release nothing more.
    s->gameObject().SendMessage<msg::OnHit>(3.f);
    // Health2 still held its full 6 before this hit, so neither the killing hit nor its surplus of
    // 2 was charged to the wreck.
    EXPECT_EQ(s->Health2, 3);
    EXPECT_EQ(Pilots().size(), 1u);
    EXPECT_EQ(world.score(), score + 5);
}

TEST_F(SpaceChickenTest, APilotReleasedAtTheEdgeOfTheFieldFliesToItsCell) {
    SpaceChicken* s = Made();
    s->InitChicken(Cell(1));
    world.app.RunFor(2.05f);
    // Shot while still beside its cell, at the very edge of what can be hit.
    world.w.tweens().Kill(&s->gameObject());
    s->gameObject().SetPosition({3.5f, s->gameObject().position().y, 0});
    s->gameObject().SendMessage<msg::OnHit>(4.f);
    ASSERT_EQ(Pilots().size(), 1u);
    Chicken* pilot = Pilots()[0];
    EXPECT_NEAR(pilot->gameObject().position().x, 3.5f, 1e-4) << "released where the vehicle was";
    // The pilot gets a little over a second to fly in. Its target is the posInit of the vehicle,
    // not the place where it was released.
    world.app.RunFor(1.1f);
    EXPECT_NEAR(pilot->gameObject().localPosition().x, s->posInit.x, 1e-4);
    EXPECT_NEAR(pilot->gameObject().localPosition().y, s->posInit.y, 1e-4);
}

TEST_F(SpaceChickenTest, EveryHitThatLeavesTheWreckAtZeroExplodesIt) {
    SpaceChicken* s = Made();
    // With 2 points in both counters, the first hit empties Health. The two hits of 1 then take
    // Health2 from 2 to 1 to 0, and only the last of them may show the effect.
    s->InitChicken(Cell(2));
    world.app.RunFor(2.05f);
    s->gameObject().SendMessage<msg::OnHit>(2.f);  // shot down
    s->gameObject().SendMessage<msg::OnHit>(1.f);
    EXPECT_FALSE(s->Eff->activeSelf());
    s->gameObject().SendMessage<msg::OnHit>(1.f);
    EXPECT_TRUE(s->Eff->activeSelf());
    world.app.RunFor(1.f);
    s->gameObject().SendMessage<msg::OnHit>(1.f);  // explodes again, the first routine still ends it
    // This ends 2.05 s after the first explosion but only 1.05 s after the second. A second hit
    // that started the wait afresh would leave the vehicle active here.
    world.app.RunFor(1.05f);
    EXPECT_FALSE(s->gameObject().activeSelf());
    EXPECT_FALSE(s->Eff->activeSelf());
}

TEST_F(SpaceChickenTest, TheRepeatingFireStopsItselfOnceTheVehicleIsDownOrHidden) {
    // Both passes share one world, and bullets from the first may still fly during the second. The
    // check therefore follows the running count instead of expecting a fixed number.
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden" : "shot down");
        SpaceChicken* s = Made();
        s->InitChicken(Cell(2));
        world.app.RunFor(2.05f);
        ASSERT_TRUE(s->IsInvoking("Attack2"));
        if (hide)
            s->gameObject().SetActive(false);
        else
            s->gameObject().SendMessage<msg::OnHit>(5.f);
        // No new shot: the number of bullets in flight never goes up.
        size_t shots = Shots();
        // The limit is lowered with the count on every frame. A limit kept from the start would
        // miss a new shot fired after an old bullet had gone.
        for (int i = 0; i < 250; ++i) {
            world.app.RunFrames(1);
            ASSERT_LE(Shots(), shots);
            shots = Shots();
        }
        EXPECT_FALSE(s->IsInvoking("Attack2"));
        // This holds for the hidden vehicle too, although it took no hit: the stopped fire leaves
        // it marked as dead.
        EXPECT_TRUE(s->isDie);
    }
}

TEST_F(SpaceChickenTest, AttackFromTheDirectorDoesNothingAndItNeverDives) {
    LevelState::Of(world.w).idMap = 6;
    SpaceChicken* s = Made();
    s->InitChicken(Cell());
    world.app.RunFor(2.05f);
    const size_t shots = Shots();
    s->gameObject().SendMessage<msg::Attack>();
    s->gameObject().SendMessage<msg::MoveAttack>();
    EXPECT_EQ(Shots(), shots);
    // All active items are the bullets counted before, so neither message dropped an item of
    // another type.
    EXPECT_EQ(world.ActiveItems(), shots);
    EXPECT_FALSE(s->isMove);
}

TEST_F(SpaceChickenTest, ThePathWaveHookMarksItStartedWithoutFiringWhileHidden) {
    SpaceChicken* s = Made();
    GridEntry entry;
    // Both points of the path are the same, so the wave gives the vehicle no distance to cover.
    entry.path = {{0, 2, 0}, {0, 2, 0}};
    entry.info = Cell();
    // At scale 0 it would fire nothing, so it is scaled up before the hook runs. The hook then
    // gives exactly one shot and, unlike InitChicken followed by the approach, leaves no repeating
    // fire behind.
    s->gameObject().SetLocalScale(1.f);
    s->gameObject().SendMessage<msg::ChickenInit>(entry);
    EXPECT_TRUE(s->isInit);
    EXPECT_EQ(Shots(), 1u);
    EXPECT_FALSE(s->IsInvoking("Attack2"));
}

TEST_F(SpaceChickenTest, TheWreckFallsOutOfTheFieldAndTheVehicleGoes) {
    // Falling and contacts need the physics service, so the tests that look at the wreck install
    // it before they make the vehicle.
    engine::Physics2D::Install(world.w, kFieldContactGrid);
    SpaceChicken* s = Made();
    s->InitChicken(Cell(1));
    world.app.RunFor(2.05f);
    // The body hangs on an object of its own below the vehicle. Only that object falls, so the two
    // heights have to be compared separately.
    const float y = s->gameObject().position().y;
    s->gameObject().SendMessage<msg::OnHit>(1.f);
    world.app.RunFor(0.5f);
    EXPECT_TRUE(s->gameObject().activeSelf());
    EXPECT_LT(s->rigid2d->gameObject().position().y, y);
    EXPECT_NEAR(s->gameObject().position().y, y, 1e-4) << "the vehicle's own object stays";
    ASSERT_TRUE(world.app.RunUntil([&] { return !s->gameObject().activeSelf(); }, 10));
    EXPECT_LT(s->rigid2d->gameObject().position().y, SpaceChicken::kFallFloor);

    // Started again, the body is back in the vehicle and flies without gravity.
    s->InitChicken(Cell(1));
    // The fall moved the body away from the vehicle, so a restart has to put back its offset, its
    // gravity and its picture together.
    EXPECT_EQ(s->rigid2d->gameObject().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(s->rigid2d->gravityScale(), 0);
    EXPECT_EQ(s->spriteRender->sprite(), "space_chicken");
}

// A wreck shot to pieces used to fall on unseen with its collider and kill the ship.
TEST_F(SpaceChickenTest, AnExplodedWreckStaysWhereItBlewUpAndOnlyBulletsStillMeetIt) {
    engine::Physics2D::Install(world.w, kFieldContactGrid);
    // A probe is kinematic, so gravity and pushes do not move it, and it waits at y = -20 until a
    // test places it. Layer and mask decide what it can meet.
    auto probe = [&](const char* name, int layer, uint16_t mask) {
        engine::GameObject* o = world.w.CreateObject(name);
        o->SetPosition({0, -20, 0});
        o->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto* c = o->AddComponent<engine::Collider2D>();
        c->SetBox({0.4f, 0.4f});
        c->SetLayer(layer);
        c->SetCollisionMask(mask);
        return o->AddComponent<Touches>();
    };
    // The mask has every bit set except the one for the player's bullets. The cast keeps the low
    // 16 bits of the inverted value.
    Touches* ship = probe("Ship", kLayerShip, static_cast<uint16_t>(~(1u << kLayerPlayerBullet)));
    // Only bit 0 is set, so this probe meets nothing but colliders on layer 0.
    Touches* bullet = probe("Bullet", kLayerPlayerBullet, 1u);
    SpaceChicken* s = Made();
    // Enters the wreck's body for a moment and leaves again; how many contacts began.
    auto touches = [&](Touches* t) {
        t->with = &s->rigid2d->gameObject();
        const int before = t->count;
        // Enter callbacks come only when a contact begins. The probe has to leave again, or the
        // next call would find it already inside and count 0. The short runs give the physics time
        // to notice each move.
        t->gameObject().SetPosition(s->rigid2d->gameObject().position());
        world.app.RunFor(0.06f);
        t->gameObject().SetPosition({0, -20, 0});
        world.app.RunFor(0.06f);
        return t->count - before;
    };

    s->InitChicken(Cell(1));
    world.app.RunFor(2.05f);
    s->gameObject().SendMessage<msg::OnHit>(1.f);  // shot down: the falling wreck still hurts
    world.app.RunFor(0.3f);
    EXPECT_EQ(touches(ship), 1);

    // The wreck has 1 point in Health2, so 20 is far more than enough to explode it.
    s->gameObject().SendMessage<msg::OnHit>(20.f);  // explodes
    const Vec3 at = s->rigid2d->gameObject().position();
    EXPECT_NEAR((s->Eff->position() - at).Magnitude(), 0, 1e-4) << "the blast is at the wreck";
    EXPECT_EQ(touches(ship), 0) << "an exploded wreck no longer hurts the ship";
    // The collider must stay for bullets and be closed to the ship only. Removing it altogether
    // would pass the check above but not this one.
    EXPECT_EQ(touches(bullet), 1) << "further hits still reach it";
    world.app.RunFor(1.f);
    EXPECT_NEAR((s->rigid2d->gameObject().position() - at).Magnitude(), 0, 1e-3) << "it stops falling";
    ASSERT_TRUE(world.app.RunUntil([&] { return !s->gameObject().activeSelf(); }, 2));

    s->InitChicken(Cell(1));  // a new vehicle hurts again
    world.app.RunFor(0.1f);
    EXPECT_EQ(touches(ship), 1);
}

// A path wave wakes an idle vehicle through the loader's lookup; its wreck of the last life must
// not come along, or the watch routine would take the new vehicle away at once.
TEST_F(SpaceChickenTest, AReusedVehicleWakesWithItsBodyBackInPlace) {
    engine::Physics2D::Install(world.w, kFieldContactGrid);
    SpaceChicken* s = Made();
    s->InitChicken(Cell(1));
    world.app.RunFor(2.05f);
    s->gameObject().SendMessage<msg::OnHit>(1.f);
    s->gameObject().SendMessage<msg::OnHit>(20.f);  // the wreck explodes
    ASSERT_TRUE(world.app.RunUntil([&] { return !s->gameObject().activeSelf(); }, 10));
    world.app.RunFor(1.f);  // the body falls on

    s->gameObject().SetActive(true);
    // The vehicle is woken by activation alone and InitChicken is not called, so everything
    // checked below must be put right by waking up.
    s->Health = 5;  // the path entry gives it its health
    world.app.RunFor(1.f);
    EXPECT_TRUE(s->gameObject().activeSelf());
    EXPECT_LT(s->rigid2d->gameObject().localPosition().Magnitude(), 1e-4f);
    EXPECT_EQ(s->rigid2d->gravityScale(), 0);
    EXPECT_TRUE(s->spriteRender->enabled());
    EXPECT_EQ(s->spriteRender->sprite(), "space_chicken");
    EXPECT_FALSE(s->Eff->activeSelf());
}

}  // namespace
}  // namespace game
