/*
 * Puts items on the ship, in the air and at the floor of a small game world, and checks what they
 * pay, whom they hurt and when they go. A PlayerTestWorld holds the ship, the session and the item
 * pool that a test's steps share. Tests of contact first bring the ship into the wanted state,
 * shielded with a trigger body or solid after EndSafePeriod, then make the item and run a few
 * frames so that the physics can report the contact. An item that has gone is an inactive object
 * in the pool, so its pointer can still be read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlayerTestWorld.h"
#include "engine/core/TweenManager.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Extensions.h"
#include "shell/Session.h"

namespace game::playertest {
namespace {

using engine::Vec3;

// Gives each test a fresh world, since gtest builds a new fixture object for every test. Nothing a
// test does to the score, the health or the pool reaches the next one.
class ItemTest : public ::testing::Test {
  protected:
    PlayerTestWorld t;
    // With the ship's own volleys off, its bullets play no part in what a test measures.
    void SetUp() override { t.StopFire(); }

    // Past the glide, still shielded (the ship's body is a trigger).
    void ShieldedAtRest() {
        // The glide takes 2 s of game time and the shield about 5 s, so 2.1 s lies between the
        // two. A failed ASSERT here leaves this helper but not the test that called it.
        ASSERT_TRUE(t.app.RunForGameTime(2.1f));
        ASSERT_TRUE(t.ship->isSafe());
    }
};

// --- catching ---

struct CatchCase {
    TypeItem kind;
    // True for a solid ship body after the safe period, false for the shielded ship, whose body is
    // a trigger.
    bool shipSolid;
    // The gain in score and, below, in mana, not the totals: the test subtracts what the session
    // held before the item was made.
    int32_t score;
    int32_t mana;
};

// Joins the fixture's world to a CatchCase, so one test body runs once for each row of the table
// below.
class CatchTest : public ItemTest, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(CatchTest, AnItemOnTheShipPaysByKindAndByContact) {
    const CatchCase c = GetParam();
    if (c.shipSolid) {
        t.EndSafePeriod();
    } else {
        ShieldedAtRest();
    }
    // Read after the ship has been brought into its state, so that only what comes after this line
    // counts as the item's pay.
    const int32_t score = t.session->score, mana = t.session->mana;
    Item* item = t.MakeItem(c.kind, t.shipPos());
    t.app.RunFrames(3);
    EXPECT_FALSE(item->gameObject().activeSelf());
    // Asking the pool for another object of the same template must hand back the one just caught.
    // A different object would mean that the pool grows with each catch.
    EXPECT_EQ(InstanceItemObject(t.itemRoot(), ItemTemplate(c.kind)), &item->gameObject());  // reused next
    EXPECT_EQ(t.session->score - score, c.score);
    EXPECT_EQ(t.session->mana - mana, c.mana);
    EXPECT_FALSE(Session::Of(t.w).isDie);
}

// Coins are worth 2 and 1 through a trigger contact (the shielded ship) and 15 and 10 when both
// bodies are solid; a hamburger's own collider is a trigger, so it always takes the trigger path.
INSTANTIATE_TEST_SUITE_P(
    Items, CatchTest,
    ::testing::Values(CatchCase{TypeItem::Gold, false, 2, 0}, CatchCase{TypeItem::Gold, true, 15, 0},
                      CatchCase{TypeItem::Silver, false, 1, 0}, CatchCase{TypeItem::Silver, true, 10, 0},
                      CatchCase{TypeItem::Drumstick, false, 3, 1}, CatchCase{TypeItem::Drumstick, true, 3, 1},
                      CatchCase{TypeItem::Roast1, true, 5, 5}, CatchCase{TypeItem::Roast2, false, 5, 5},
                      CatchCase{TypeItem::Burger, false, 0, 7}, CatchCase{TypeItem::Burger, true, 0, 7}));

// Forces both colliders solid, which takes the contact down the other path. The same hamburger
// pays 7 mana through a trigger, but here the mana must stay as it was, and the bullet must cost
// no health. Both items still leave play.
TEST_F(ItemTest, OnASolidContactAChicken9BulletDoesNoHarmAndAHamburgerGivesNothing) {
    t.EndSafePeriod();
    const int32_t health = t.session->health, mana = t.session->mana;
    for (TypeItem kind : {TypeItem::BulletChicken9, TypeItem::Burger}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Built by hand instead of with MakeItem, because the collider has to be made solid before
        // Init places the item on the ship.
        engine::GameObject* obj = t.w.Instantiate(ItemTemplate(kind), t.itemRoot());
        obj->GetComponent<engine::Collider2D>()->SetTrigger(false);
        auto* item = obj->GetComponent<Item>();
        item->typeItem = kind;
        item->Init(t.shipPos(), TypeBullet::Bullet1);
        t.app.RunFrames(3);
        EXPECT_FALSE(obj->activeSelf());
    }
    EXPECT_FALSE(Session::Of(t.w).isDie);
    EXPECT_EQ(t.session->health, health);
    EXPECT_EQ(t.session->mana, mana);
}

// Each hazard is tried on an unshielded ship: it must vanish, cost exactly one health, and leave
// its own name and the game time of the hit in the session.
TEST(ItemHazard, HazardsOnTheBodyHitTheShipAndNameThemselvesAsTheCause) {
    struct Case {
        TypeItem kind;
        const char* cause;
    };
    const Case cases[] = {{TypeItem::Egg, "egg"},
                          {TypeItem::Shit, "dropping"},
                          {TypeItem::BulletSpace, "space chicken bullet"},
                          {TypeItem::BulletChicken9, "chicken bullet"}};
    for (const auto [kind, cause] : cases) {
        SCOPED_TRACE(cause);
        // A new world for each hazard, because the first hit leaves the ship dead and a dead ship
        // takes no further hits.
        PlayerTestWorld w2;
        w2.StopFire();
        w2.EndSafePeriod();
        const int32_t health = w2.session->health;
        Item* item = w2.MakeItem(kind, w2.shipPos(), TypeBullet::Bullet1);
        w2.app.RunFrames(3);
        EXPECT_FALSE(item->gameObject().activeSelf());
        EXPECT_TRUE(Session::Of(w2.w).isDie);
        EXPECT_EQ(w2.session->health, health - 1);
        EXPECT_EQ(Session::Of(w2.w).deathCause, cause);
        // The time of death is game time, and the 0.1 s allows for the three frames run after the
        // item was made.
        EXPECT_NEAR(Session::Of(w2.w).deathSeconds, w2.w.time(), 0.1);
    }
}

TEST_F(ItemTest, AnEggOnTheShieldVanishesAndADrumstickOnItCounts) {
    ShieldedAtRest();
    const int32_t health = t.session->health, score = t.session->score;
    // The shield reaches 0.7 from the ship's centre, beyond its body.
    Item* egg = t.MakeItem(TypeItem::Egg, t.shipPos() + Vec3{0.62f, 0, 0});
    // Same distance on the other side, so both items touch the shield at 0.62, inside its reach of
    // 0.7. The shield must remove the egg without harm yet pass on the drumstick's usual 3 points.
    Item* food = t.MakeItem(TypeItem::Drumstick, t.shipPos() + Vec3{-0.62f, 0, 0});
    t.app.RunFrames(2);
    EXPECT_FALSE(egg->gameObject().activeSelf());
    EXPECT_FALSE(food->gameObject().activeSelf());
    EXPECT_FALSE(Session::Of(t.w).isDie);
    EXPECT_EQ(t.session->health, health);
    EXPECT_EQ(t.session->score, score + 3);
}

// Covers the two times when the ship is marked dead: before play has cleared the flag, and after a
// hit. In both, items lying on the ship must stay active and change neither score nor health.
TEST(ItemHazard, NothingIsTakenWhileTheShipWaitsOrExplodes) {
    {
        PlayerTestWorld waiting(/*clearDeathFlag=*/false);
        ASSERT_TRUE(Session::Of(waiting.w).isDie);
        // The collider is on, so the items do overlap a live body here. What keeps them from being
        // taken is the death flag, not a lack of contact.
        ASSERT_TRUE(waiting.ship->collider->enabled());
        Item* coin = waiting.MakeItem(TypeItem::Gold, waiting.shipPos());
        Item* egg = waiting.MakeItem(TypeItem::Egg, waiting.shipPos() + Vec3{0, 0.3f, 0});
        waiting.app.RunFrames(3);
        EXPECT_TRUE(coin->gameObject().activeSelf());
        EXPECT_TRUE(egg->gameObject().activeSelf());
        EXPECT_EQ(waiting.session->score, 0);
    }
    PlayerTestWorld dying;
    dying.StopFire();
    dying.EndSafePeriod();
    dying.shipObj().SendMessage<msg::ShipHit>();
    ASSERT_TRUE(Session::Of(dying.w).isDie);
    // Read after the hit, which has itself cost one health, so the egg alone is measured below.
    const int32_t health = dying.session->health;
    Item* coin = dying.MakeItem(TypeItem::Silver, dying.shipPos());
    Item* egg = dying.MakeItem(TypeItem::Egg, dying.shipPos() + Vec3{0, 0.3f, 0});
    dying.app.RunFrames(3);
    EXPECT_TRUE(coin->gameObject().activeSelf());
    EXPECT_TRUE(egg->gameObject().activeSelf());
    EXPECT_EQ(dying.session->score, 0);
    EXPECT_EQ(dying.session->health, health);
}

// --- Init and flight ---

TEST_F(ItemTest, ABonusOfNoKindIsNeverShownAndOneOfAKindShowsItsPictures) {
    // Init itself hides a bonus that carries no weapon kind, so the object is already inactive
    // before a frame has run.
    Item* none = t.MakeItem(TypeItem::BonusBullet, {1, 4, 0}, TypeBullet::None);
    EXPECT_FALSE(none->gameObject().activeSelf());

    Item* bonus = t.MakeItem(TypeItem::BonusBullet, {1, 4, 0}, TypeBullet::Bullet2);
    ASSERT_TRUE(bonus->gameObject().activeSelf());
    EXPECT_EQ(bonus->gameObject().GetComponent<engine::SpriteRenderer>()->sprite(), "gift_box_bullet2");
    // The glow is a renderer of its own on the first child, so both pictures must follow the
    // weapon kind.
    EXPECT_EQ(bonus->gameObject().GetChild(0)->GetComponent<engine::SpriteRenderer>()->sprite(),
              "gift_fx_green");
    // The fall is measured against the world's clock, not against the number of frames, so slow
    // motion does not matter. At 3 units a second, 0.2 s of game time would take the bonus from 4
    // to 3.4.
    const double t0 = t.w.time();
    t.app.RunFrames(30);
    const auto dt = static_cast<float>(t.w.time() - t0);
    EXPECT_NEAR(bonus->gameObject().position().x, 1, 1e-4);
    EXPECT_NEAR(bonus->gameObject().position().y, 4 - 3 * dt, 1e-3);
}

TEST_F(ItemTest, ACaughtBonusPostsItsWeaponKind) {
    ShieldedAtRest();
    // The weapon must start as another kind, or the check at the end would pass without any event.
    ASSERT_EQ(t.session->typeBullet, TypeBullet::Bullet1);
    t.MakeItem(TypeItem::BonusBullet, t.shipPos(), TypeBullet::Bullet3);
    t.app.RunFrames(3);
    EXPECT_EQ(t.session->typeBullet, TypeBullet::Bullet3);
}

// A place and side to shoot from, with the sprite's rotation in degrees and the unit vector of
// flight expected from them.
struct Chicken9Case {
    Vec3 pos;
    TypeBullet side;
    float rotation;
    float dx, dy;
};

class Chicken9Test : public ItemTest, public ::testing::WithParamInterface<Chicken9Case> {};

// Checks rotation and flight apart, because the two do not point the same way. The distance flown
// gives the speed, 4 units per second of game time, and dividing by it leaves the direction.
TEST_P(Chicken9Test, TheBulletTurnsByWhereItWasShot) {
    const Chicken9Case c = GetParam();
    Item* item = t.MakeItem(TypeItem::BulletChicken9, c.pos, c.side);
    EXPECT_NEAR(item->gameObject().rotation(), c.rotation, 0.01);
    const double t0 = t.w.time();
    t.app.RunFrames(20);
    const Vec3 moved = item->gameObject().position() - c.pos;
    const auto dt = static_cast<float>(t.w.time() - t0);
    EXPECT_NEAR(moved.Magnitude(), 4 * dt, 1e-3);
    EXPECT_NEAR(moved.x / moved.Magnitude(), c.dx, 1e-3);
    EXPECT_NEAR(moved.y / moved.Magnitude(), c.dy, 1e-3);
}

// Flight is turned from straight down by the rotation plus about 26.6 degrees for Bullet1, and
// minus that for Bullet2. In the first row 6.55 + 26.6 is about 33.1 degrees, whose sine is 0.546.
// The last two rows mirror each other.
INSTANTIATE_TEST_SUITE_P(
    Items, Chicken9Test,
    ::testing::Values(Chicken9Case{{0, 3, 0}, TypeBullet::Bullet1, 6.55f, 0.546f, -0.838f},
                      Chicken9Case{{3, 3, 0}, TypeBullet::Bullet1, -33.24f, -0.116f, -0.993f},
                      Chicken9Case{{-3, 3, 0}, TypeBullet::Bullet2, 33.24f, 0.116f, -0.993f}));

TEST_F(ItemTest, FoodIsThrownAndLeftToThePhysics) {
    Item* food = t.MakeItem(TypeItem::Roast1, {1, 3, 0});
    const engine::Rigidbody2D* body = food->rigid2D;
    ASSERT_NE(body, nullptr);
    // With no speed of its own the item is moved by its body alone. The throw and the gravity vary
    // from item to item, so the checks name the values allowed instead of a single result.
    EXPECT_EQ(food->speed, 0);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_GE(body->gravityScale(), 0.5f);
    EXPECT_LE(body->gravityScale(), 1.f);
    const engine::Vec2 v = body->velocity();
    EXPECT_TRUE(v.x == -3 || v.x == 0 || v.x == 3);
    EXPECT_TRUE(v.y == 0 || v.y == 3);
    t.w.SetTimeScale(1);
    t.app.RunFor(1.5f);
    EXPECT_LT(food->gameObject().position().y, 3.f);
}

// --- the floor ---

TEST_F(ItemTest, AHazardGoesAtTheFloorAndFoodOnlyOnceItLiesStill) {
    // At full speed the seconds given to RunFor are also seconds of game time.
    t.w.SetTimeScale(1);
    // The entry glide is a tween on the ship. Left running, it would go on setting the position
    // and undo the move on the next line.
    t.w.tweens().Kill(&t.shipObj());
    t.shipObj().SetPosition({0, 4, 0});  // out of the way
    Item* egg = t.MakeItem(TypeItem::Egg, {2.5f, -5.7f, 0});
    Item* food = t.MakeItem(TypeItem::Drumstick, {-2, -5.2f, 0});
    t.app.RunFor(0.2f);
    EXPECT_FALSE(egg->gameObject().activeSelf());

    int activeOnFloor = 0;
    // Starts huge so that the last check fails if the loop never runs. Inside the loop the speed
    // is read before the frame, so it ends as the speed just before the food went.
    float lastSpeed = 1e9f;
    for (int frame = 0; frame < 60 * 20 && food->gameObject().activeSelf(); ++frame) {
        const engine::Vec2 v = food->rigid2D->velocity();
        lastSpeed = std::sqrt(v.x * v.x + v.y * v.y);
        if (food->gameObject().position().y < kFloorTop + 0.4f) ++activeOnFloor;
        t.app.RunFrames(1);
    }
    EXPECT_FALSE(food->gameObject().activeSelf());
    EXPECT_GT(activeOnFloor, 10);  // it landed and stayed a while before it went
    EXPECT_LT(lastSpeed, 0.05f);
}

TEST_F(ItemTest, AHeapOfFoodSettlesAndGoesAndNothingFallsThroughTheFloor) {
    t.w.SetTimeScale(1);
    t.w.tweens().Kill(&t.shipObj());
    t.shipObj().SetPosition({0, 4, 0});  // out of the way
    constexpr TypeItem kKinds[] = {TypeItem::Drumstick, TypeItem::Gold, TypeItem::Silver, TypeItem::Roast1,
                                   TypeItem::Roast2};
    std::vector<Item*> heap;
    // Nine columns half a unit apart, filled upwards. Item 59 is a Roast2 at x = -2 + 0.5 * 5 =
    // 0.5 and y = -4.5 + 0.5 * 6 = -1.5. Five kinds over nine columns mix the kinds in every
    // column.
    for (int i = 0; i < 60; ++i)
        heap.push_back(t.MakeItem(kKinds[i % 5], {-2.f + 0.5f * static_cast<float>(i % 9),
                                                  -4.5f + 0.5f * static_cast<float>(i / 9), 0}));
    // All items start at -1.5 or lower, so the first frame already replaces this 0.
    float lowest = 0;
    // Each goes once it has settled, and those above it then fall and settle in turn.
    for (int frame = 0; frame < 60 * 10; ++frame) {
        t.app.RunFrames(1);
        for (Item* item : heap)
            if (item->gameObject().activeSelf()) lowest = std::min(lowest, item->gameObject().position().y);
    }
    int left = 0;
    for (Item* item : heap) left += item->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(left, 0) << "still on the floor after 10 s";
    EXPECT_GT(lowest, kFloorTop - 0.1f);
}

// In the air food and coins knock each other about; once one lies on the floor, what falls
// on it goes through to the floor (no heap of contacts builds up).
TEST_F(ItemTest, FallingFoodMeetsFallingFoodButPassesThroughFoodOnTheFloor) {
    t.w.SetTimeScale(1);
    t.w.tweens().Kill(&t.shipObj());
    t.shipObj().SetPosition({0, 4, 0});  // out of the way
    Item* below = t.MakeItem(TypeItem::Gold, {1.5f, kFloorTop + 0.2f, 0});
    // Cancels the throw that Init gave the coin, so that it drops straight down and stays under
    // the second one.
    below->rigid2D->SetVelocity({0, 0});
    t.app.RunFor(0.3f);  // it lands and lies there
    ASSERT_TRUE(below->gameObject().activeSelf());
    // A coin at rest has lost the item layer from its collision mask, and that is what lets later
    // items pass through it.
    EXPECT_EQ(below->gameObject().GetComponent<engine::Collider2D>()->collisionMask() & (1u << kLayerItem),
              0u);
    Item* falling = t.MakeItem(TypeItem::Gold, {1.5f, kFloorTop + 1.5f, 0});
    falling->rigid2D->SetVelocity({0, 0});
    // The lowest point is kept because the coin may settle and go before the loop ends.
    float lowest = 1e9f;
    for (int frame = 0; frame < 60 && falling->gameObject().activeSelf(); ++frame) {
        t.app.RunFrames(1);
        lowest = std::min(lowest, falling->gameObject().position().y);
    }
    EXPECT_LT(lowest, kFloorTop + 0.3f) << "it rested on the coin below instead of the floor";

    // Two thrown at the same spot push each other apart while they fly.
    Item* a = t.MakeItem(TypeItem::Silver, {-1, 3, 0});
    Item* b = t.MakeItem(TypeItem::Silver, {-1, 3, 0});
    a->rigid2D->SetVelocity({0, 0});
    b->rigid2D->SetVelocity({0, 0});
    t.app.RunFor(0.2f);
    // The two distances are added because the push may go in any direction.
    EXPECT_GT(std::fabs(a->gameObject().position().x - b->gameObject().position().x) +
                  std::fabs(a->gameObject().position().y - b->gameObject().position().y),
              0.1f);
}

// Shot from the field's edge, these two fly almost level and never meet the floor.
TEST_F(ItemTest, AShotThatMissesTheFloorGoesOnceItHasLeftTheField) {
    t.w.SetTimeScale(1);
    t.w.tweens().Kill(&t.shipObj());
    t.shipObj().SetPosition({0, 4, 0});  // out of the way
    Item* right = t.MakeItem(TypeItem::BulletChicken9, {-3.5f, 1.1f, 0}, TypeBullet::Bullet1);
    Item* left = t.MakeItem(TypeItem::BulletChicken9, {3.6f, 1.f, 0}, TypeBullet::Bullet2);
    t.app.RunFor(1.5f);
    EXPECT_TRUE(right->gameObject().activeSelf());
    EXPECT_TRUE(left->gameObject().activeSelf());
    // At 4 units a second, 1.5 s of almost level flight covers about 6 units: from -3.5 to about
    // 2.5, and from 3.6 to about -2.4. Another 1.5 s takes both well past the sides.
    EXPECT_GT(right->gameObject().position().x, 2.f);
    EXPECT_LT(left->gameObject().position().x, -2.f);
    t.app.RunFor(1.5f);
    EXPECT_FALSE(right->gameObject().activeSelf());
    EXPECT_FALSE(left->gameObject().activeSelf());
    // Back at the front of the pool.
    EXPECT_FALSE(t.itemRoot()->GetChild(0)->activeSelf());
    EXPECT_FALSE(t.itemRoot()->GetChild(1)->activeSelf());
}

TEST_F(ItemTest, TheDisableEventHidesItemsAndCheckTypesMatchesTheKind) {
    Item* egg = t.MakeItem(TypeItem::Egg, {0, 4, 0});
    Item* coin = t.MakeItem(TypeItem::Gold, {1, 4, 0});
    // checkTypes takes a list of kinds and says whether the item's own kind is among them.
    const std::array hazards{TypeItem::Egg, TypeItem::Shit};
    EXPECT_TRUE(egg->checkTypes(hazards));
    EXPECT_FALSE(coin->checkTypes(hazards));
    // The event reaches active items whatever their kind, so a hazard and a coin must both go.
    PostEvent(t.w, EventID::Disable);
    EXPECT_FALSE(egg->gameObject().activeSelf());
    EXPECT_FALSE(coin->gameObject().activeSelf());
}

}  // namespace
}  // namespace game::playertest
