/*
 * Checks the gun's volleys, its bullet pool and the flight and hits of single bullets. The
 * expected volleys are written out by hand as tables, one row per level, and compared slot by slot
 * with what the gun fires. A volley takes two steps: FillBatch picks free bullets from the pool,
 * then IntanceBullet launches those that the row uses. Hiding a bullet makes it free again, and
 * the pool tests follow bullets through that cycle. Most tests stop automatic fire first, since a
 * volley fired by the timer would take bullets out of the pool unnoticed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlayerTestWorld.h"
#include "engine/core/ObjectPool.h"
#include "player/WeaponPatterns.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Extensions.h"
#include "shell/Session.h"

namespace game::playertest {
namespace {

using engine::Vec3;

// The volleys as the design lists them, one row per level 1..12 (the last for 12 and above).
struct Shot {
    // x and y are offsets from the muzzle. The angle is in degrees, and a positive one leans to
    // the left, towards negative x. Damage is the value before the power factor.
    float x, y, angle, damage, speed;
};
using Row = std::vector<Shot>;

// The gun's free bullets, and whether `b` is among them.
engine::ObjectPool& Free(PlayerTestWorld& t) {
    // The pool is looked up by the pair of parent object and prefab, so both must be the ones the
    // gun itself uses, or this would give a different pool.
    return engine::ObjectPool::For(t.bullets->gameObject(), t.bullets->prbBullet[0]);
}
bool IsFree(PlayerTestWorld& t, const PlayerBullet* b) {
    return Free(t).IsIdle(b->gameObject());
}

// Bullet1: (x, y, angle, damage), one speed per row.
Row Fan(float speed, std::initializer_list<std::array<float, 4>> shots) {
    // The order of the shots is kept, because a shot's place in the row is the batch slot it is
    // compared with.
    Row r;
    for (const auto& s : shots) r.push_back({s[0], s[1], s[2], s[3], speed});
    return r;
}
// Bullet2: (x, y, damage, speed), straight up.
Row Rows(std::initializer_list<std::array<float, 4>> shots) {
    Row r;
    // The third number is damage and the fourth speed; the angle is filled in as 0.
    for (const auto& s : shots) r.push_back({s[0], s[1], 0, s[2], s[3]});
    return r;
}
// Bullet3: (x, y, damage), straight up at 30.
Row Fast(std::initializer_list<std::array<float, 3>> shots) {
    Row r;
    for (const auto& s : shots) r.push_back({s[0], s[1], 0, s[2], 30});
    return r;
}

// Gives the whole table for a kind; the caller picks the row with level - 1. The tables are built
// once and returned by reference, so rows may be held for the whole run. A kind other than Bullet2
// and Bullet3 gets the Bullet1 table.
const std::vector<Row>& Expected(TypeBullet kind) {
    // Up to level 10 a row has as many shots as its level. Level 11 still has ten, but is faster
    // and gives every second shot damage 2, so one bullet of its batch stays unused. Level 12 has
    // twelve, the largest volley of the three tables. Moving a shot within a row changes the slot
    // it is expected in.
    static const std::vector<Row> bullet1{
        Fan(8, {{0, 0, 0, 1}}),
        Fan(8, {{.08f, 0, 0, 1}, {-.08f, 0, 0, 1}}),
        Fan(8, {{0, 0, 0, 1}, {-.08f, 0, 7.5f, 1}, {.08f, 0, -7.5f, 1}}),
        Fan(8, {{0, 0, -3.75f, 1}, {0, 0, 3.75f, 1}, {0, 0, -11.5f, 1}, {0, 0, 11.5f, 1}}),
        Fan(8, {{0, 0, 0, 1}, {0, 0, -7.5f, 1}, {0, 0, 7.5f, 1}, {0, 0, -15, 1}, {0, 0, 15, 1}}),
        Fan(8, {{.08f, 0, 0, 1},
                {-.08f, 0, 0, 1},
                {0, 0, -7.5f, 1},
                {0, 0, 7.5f, 1},
                {0, 0, -15, 1},
                {0, 0, 15, 1}}),
        Fan(8, {{0, .1f, 0, 1},
                {-.08f, 0, 7.5f, 1},
                {-.08f, 0, 15, 1},
                {.08f, 0, -7.5f, 1},
                {.08f, 0, -15, 1},
                {-.08f, 0, -7.5f, 1},
                {.08f, 0, 7.5f, 1}}),
        Fan(8, {{.08f, 0, 0, 1},
                {-.08f, 0, 0, 1},
                {.08f, 0, -7.5f, 1},
                {.08f, 0, 7.5f, 1},
                {-.08f, 0, -7.5f, 1},
                {-.08f, 0, 7.5f, 1},
                {0, 0, 15, 1},
                {0, 0, -15, 1}}),
        Fan(8, {{0, 0, 0, 2},
                {-.08f, 0, -7.5f, 1},
                {-.08f, 0, 7.5f, 1},
                {.08f, 0, 7.5f, 1},
                {.08f, 0, -7.5f, 1},
                {.08f, 0, -15, 1},
                {.08f, 0, 15, 1},
                {-.08f, 0, -15, 1},
                {-.08f, 0, 15, 1}}),
        Fan(8, {{.08f, 0, 0, 2},
                {-.08f, 0, 0, 2},
                {.08f, 0, -7.5f, 1},
                {.08f, 0, 7.5f, 1},
                {-.08f, 0, -7.5f, 1},
                {-.08f, 0, 7.5f, 1},
                {.08f, 0, 15, 1},
                {.08f, 0, -15, 1},
                {-.08f, 0, -15, 1},
                {-.08f, 0, 15, 1}}),
        Fan(10, {{.08f, 0, 0, 1},
                 {-.08f, 0, 0, 2},
                 {.08f, 0, -7.5f, 1},
                 {.08f, 0, 7.5f, 2},
                 {-.08f, 0, -7.5f, 1},
                 {-.08f, 0, 7.5f, 2},
                 {.08f, 0, 15, 1},
                 {.08f, 0, -15, 2},
                 {-.08f, 0, -15, 1},
                 {-.08f, 0, 15, 2}}),
        Fan(12, {{.08f, 0, 0, 2},
                 {-.08f, 0, 0, 2},
                 {.08f, 0, -7.5f, 2},
                 {.08f, 0, 7.5f, 2},
                 {-.08f, 0, -7.5f, 2},
                 {-.08f, 0, 7.5f, 2},
                 {.08f, 0, 15, 2},
                 {.08f, 0, -15, 2},
                 {-.08f, 0, -15, 2},
                 {-.08f, 0, 15, 2},
                 {-.1f, 0, -22.5f, 2},
                 {.1f, 0, 22.5f, 2}}),
    };
    // From level 5 on there are five shots, and levels differ only in damage, speed and spacing. A
    // batch for level 12 therefore leaves seven bullets free.
    static const std::vector<Row> bullet2{
        Rows({{0, 0, 1.8f, 6}}),
        Rows({{.12f, 0, 1.8f, 6}, {-.12f, 0, 1.8f, 6}}),
        Rows({{0, 0, 1.8f, 6}, {-.17f, -.1f, 1.8f, 6}, {.17f, -.1f, 1.8f, 6}}),
        Rows({{0, 0, 1.8f, 6.1f}, {-.15f, -.15f, 1.8f, 6}, {.15f, -.15f, 1.8f, 6}}),
        Rows({{0, .15f, 1.8f, 6},
              {-.15f, 0, 1.8f, 6},
              {.15f, 0, 1.8f, 6},
              {-.3f, -.15f, 1.8f, 6},
              {.3f, -.15f, 1.8f, 6}}),
        Rows({{0, .15f, 1.8f, 6.1f},
              {-.17f, 0, 1.8f, 6},
              {.17f, 0, 1.8f, 6},
              {-.32f, -.15f, 1.8f, 6},
              {.32f, -.15f, 1.8f, 6}}),
        Rows({{0, .15f, 2.8f, 6.1f},
              {-.19f, 0, 1.8f, 6},
              {.19f, 0, 1.8f, 6},
              {-.34f, -.15f, 1.8f, 6},
              {.34f, -.15f, 1.8f, 6}}),
        Rows({{0, .15f, 1.9f, 6.1f},
              {-.17f, 0, 1.9f, 6.1f},
              {.17f, 0, 1.9f, 6.1f},
              {-.32f, -.15f, 1, 6},
              {.32f, -.15f, 1, 6}}),
        Rows({{0, .15f, 2.8f, 6.2f},
              {-.19f, 0, 2, 6.1f},
              {.19f, 0, 2, 6.1f},
              {-.36f, -.15f, 1, 6},
              {.36f, -.15f, 1, 6}}),
        Rows({{0, .15f, 2, 6.1f},
              {-.17f, 0, 2, 6.1f},
              {.17f, 0, 2, 6.1f},
              {-.34f, -.15f, 2, 6.1f},
              {.34f, -.15f, 2, 6.1f}}),
        Rows({{0, .15f, 3, 6.2f},
              {-.19f, 0, 2, 6.1f},
              {.19f, 0, 2, 6.1f},
              {-.36f, -.15f, 2, 6.1f},
              {.36f, -.15f, 2, 6.1f}}),
        Rows({{0, .15f, 3, 6.2f},
              {-.19f, 0, 3, 6.2f},
              {.19f, 0, 3, 6.2f},
              {-.38f, -.15f, 2, 6.1f},
              {.38f, -.15f, 2, 6.1f}}),
    };
    // Five shots at most here too, but level 4 has four, in two pairs with none in the middle.
    static const std::vector<Row> bullet3{
        Fast({{0, 0, .75f}}),
        Fast({{.12f, 0, .75f}, {-.12f, 0, .75f}}),
        Fast({{0, 0, .8f}, {-.17f, -.12f, .9f}, {.17f, -.12f, .8f}}),
        Fast({{-.25f, -.15f, .8f}, {.25f, -.15f, .8f}, {.08f, 0, .8f}, {-.08f, 0, .8f}}),
        Fast({{0, .15f, .9f}, {-.15f, 0, .9f}, {.15f, 0, .9f}, {-.3f, -.15f, .9f}, {.3f, -.15f, .9f}}),
        Fast({{0, .15f, 1.6f}, {-.17f, 0, .9f}, {.17f, 0, .9f}, {-.32f, -.15f, .9f}, {.32f, -.15f, .9f}}),
        Fast({{0, .15f, 2}, {-.19f, 0, .9f}, {.19f, 0, .9f}, {-.34f, -.15f, .9f}, {.34f, -.15f, .9f}}),
        Fast({{0, .15f, 1.8f}, {-.17f, 0, 1.8f}, {.17f, 0, 1.8f}, {-.32f, -.15f, 1}, {.32f, -.15f, 1}}),
        Fast({{0, .15f, 2}, {-.19f, 0, 1.8f}, {.19f, 0, 1.8f}, {-.36f, -.15f, 1.2f}, {.36f, -.15f, 1.2f}}),
        Fast({{0, .15f, 1.6f}, {-.17f, 0, 1.6f}, {.17f, 0, 1.6f}, {-.34f, -.15f, 1.6f}, {.34f, -.15f, 1.6f}}),
        Fast({{0, .15f, 2}, {-.19f, 0, 1.7f}, {.19f, 0, 1.7f}, {-.36f, -.15f, 1.7f}, {.36f, -.15f, 1.7f}}),
        Fast({{0, .15f, 2}, {-.19f, 0, 2}, {.19f, 0, 2}, {-.38f, -.15f, 1.9f}, {.38f, -.15f, 1.9f}}),
    };
    switch (kind) {
        case TypeBullet::Bullet2:
            return bullet2;
        case TypeBullet::Bullet3:
            return bullet3;
        default:
            return bullet1;
    }
}

struct VolleyCase {
    TypeBullet kind;
    int level;
};

// GoogleTest wants unique names made of letters, digits and underscores, so kind and level are
// joined without a separator, ending for instance in "Level40".
std::string CaseName(const ::testing::TestParamInfo<VolleyCase>& info) {
    return std::string(Name(info.param.kind)) + "Level" + std::to_string(info.param.level);
}

// Fourteen levels for three kinds give 42 cases. Levels 13 and 40 lie past the last row and must
// repeat the volley of level 12.
std::vector<VolleyCase> AllVolleys() {
    std::vector<VolleyCase> cases;
    for (TypeBullet kind : {TypeBullet::Bullet1, TypeBullet::Bullet2, TypeBullet::Bullet3})
        for (int level : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 40}) cases.push_back({kind, level});
    return cases;
}

class VolleyTest : public ::testing::TestWithParam<VolleyCase> {
  protected:
    // Built anew for each case, so no case sees bullets or saved power from another.
    PlayerTestWorld t;
};

// Every bullet of the batch lands where its row and slot say, and the rest stay free at the front.
TEST_P(VolleyTest, EachSlotFliesAsItsRowLists) {
    const auto [kind, level] = GetParam();
    t.StopFire();
    // Saved before the volley is fired, so that its damage carries the factor. The level 12 shot
    // of Bullet1 with damage 2, for example, must come out as 2 * valuePower[3].
    t.store->SetInt("power", 3);
    const float factor = t.gm->config.valuePower[3];
    t.session->typeBullet = kind;
    // Level 40 becomes 12 and then index 11, the last row; level 1 becomes index 0.
    const Row& row = Expected(kind)[static_cast<size_t>(std::min(level, 12) - 1)];
    const Vec3 muzzle = PlayerController::MuzzlePosition(t.w);

    // The level enters only as the size of the batch: the session's own weapon level is not set
    // here. Level 40 thus asks for 40 bullets, of which the row launches at most twelve.
    const auto span = t.bullets->FillBatch(static_cast<size_t>(level));
    // Copied because the span may point into storage that belongs to the gun.
    const std::vector<PlayerBullet*> batch(span.begin(), span.end());
    ASSERT_EQ(batch.size(), static_cast<size_t>(level));
    t.bullets->IntanceBullet(batch);

    for (size_t slot = 0; slot < batch.size(); ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        PlayerBullet* b = batch[slot];
        ASSERT_NE(b, nullptr);
        // Slots past the end of the row were handed out but not launched, so they must be inactive
        // and back among the free bullets.
        if (slot >= row.size()) {
            EXPECT_FALSE(b->gameObject().activeSelf());
            EXPECT_TRUE(IsFree(t, b));
            continue;
        }
        const Shot& s = row[slot];
        ASSERT_TRUE(b->gameObject().activeSelf());
        // No frame has run since the launch, so the position is still the muzzle plus the offset,
        // without any flight added.
        EXPECT_NEAR(b->gameObject().position().x, muzzle.x + s.x, 1e-5);
        EXPECT_NEAR(b->gameObject().position().y, muzzle.y + s.y, 1e-5);
        EXPECT_FLOAT_EQ(b->gameObject().localRotation(), s.angle);
        EXPECT_FLOAT_EQ(b->speed, s.speed);
        EXPECT_FLOAT_EQ(b->damage, s.damage * factor);
        EXPECT_EQ(b->idBullet, kind);
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, VolleyTest, ::testing::ValuesIn(AllVolleys()), CaseName);

TEST(WeaponPatterns, OnlyTheOrdinaryKindsHavePatterns) {
    EXPECT_NE(PatternFor(TypeBullet::Bullet1), nullptr);
    EXPECT_EQ(PatternFor(TypeBullet::BulletAll), nullptr);
    EXPECT_EQ(PatternFor(TypeBullet::Power), nullptr);
    // Levels count from 1, so level 0 has no row even for a kind that has a pattern.
    EXPECT_EQ(RowFor(*PatternFor(TypeBullet::Bullet2), 0), nullptr);
}

// The damage that meets a boss-sized box ahead: straight rows land whole, a fan's outer
// bullets only while the box is near, and a box too narrow for the side rows takes the middle.
TEST(WeaponPatterns, DamageOnATargetCountsWhatMeetsIt) {
    // The box reaches 1.05 to each side, and its distance ranges from 1.5 to 5 ahead. The widest
    // straight row sits 0.38 off the middle, so each shot of Bullet2 and Bullet3 meets it at any
    // distance.
    constexpr float kHalf = 1.05f, kNear = 1.5f, kFar = 5.f;
    for (TypeBullet kind : {TypeBullet::Bullet2, TypeBullet::Bullet3})
        for (int level = 1; level <= 12; ++level)
            EXPECT_FLOAT_EQ(VolleyDamageOn(kind, level, kHalf, kNear, kFar), VolleyDamage(kind, level))
                << static_cast<int>(kind) << " level " << level;
    // Bullet1 level 5: 0 and +-7.5 degrees always meet it, +-15 only up to 1.05 / tan 15 ahead.
    const float share = (kHalf / std::tan(15 * 3.14159265f / 180) - kNear) / (kFar - kNear);
    // 1.05 / tan 15 is about 3.92, so the outer pair meets the box over (3.92 - 1.5) / 3.5, about
    // 0.69 of the range. The total is then 3 + 2 * 0.69, about 4.38. The 7.5 degree pair is only
    // 0.66 off the middle at distance 5 and counts in full.
    EXPECT_NEAR(VolleyDamageOn(TypeBullet::Bullet1, 5, kHalf, kNear, kFar), 3 + 2 * share, 1e-4f);
    // A fixed distance counts each bullet whole or not at all.
    EXPECT_FLOAT_EQ(VolleyDamageOn(TypeBullet::Bullet1, 5, kHalf, 5, 5), 3);
    // Bullet3 level 5's rows sit 0.15 and 0.3 off the middle: a box 0.2 either side takes three.
    EXPECT_NEAR(VolleyDamageOn(TypeBullet::Bullet3, 5, 0.2f, kNear, kFar), 2.7f, 1e-4f);
    // A kind without a pattern deals no damage.
    EXPECT_FLOAT_EQ(VolleyDamageOn(TypeBullet::None, 5, kHalf, kNear, kFar), 0);
}

// --- the pool ---

class BulletPoolTest : public ::testing::Test {
  protected:
    PlayerTestWorld t;
    // The gun's object is the parent of its bullets, so its child count is the size of the pool,
    // flying and free ones together.
    engine::GameObject& pool() { return t.bullets->gameObject(); }
    void SetUp() override { t.StopFire(); }
};

// Fixes the order in which free bullets are reused: the one hidden last goes to the last slot, the
// one before it to the slot before, and new bullets are made only for the slots left at the front.
TEST_F(BulletPoolTest, FourFreeBulletsFillTheLastSlotsAndTwoNewOnesTheFirst) {
    const auto first = t.bullets->FillBatch(6);
    const std::vector<PlayerBullet*> old(first.begin(), first.end());
    t.bullets->IntanceBullet(old);  // Bullet1 level 6: all six fly
    // Hidden in the order 0 to 3, which leaves old[3] first in line for reuse while old[4] and
    // old[5] keep flying.
    for (int i = 0; i < 4; ++i) HideObject(&old[static_cast<size_t>(i)]->gameObject());
    ASSERT_EQ(Free(t).nextIdle(), &old[3]->gameObject());  // the last one hidden

    const auto span = t.bullets->FillBatch(6);
    const std::vector<PlayerBullet*> batch(span.begin(), span.end());
    EXPECT_EQ(batch[5], old[3]);
    EXPECT_EQ(batch[4], old[2]);
    EXPECT_EQ(batch[3], old[1]);
    EXPECT_EQ(batch[2], old[0]);
    for (size_t slot : {0u, 1u}) {
        EXPECT_EQ(std::find(old.begin(), old.end(), batch[slot]), old.end());
        EXPECT_FALSE(batch[slot]->gameObject().activeSelf());
    }
    // Six from the first batch and two new ones; the four freed bullets were reused, not replaced.
    EXPECT_EQ(pool().childCount(), 8u);
    // No bullet moves among the children: the new ones come last.
    for (size_t i = 0; i < old.size(); ++i) EXPECT_EQ(pool().GetChild(i), &old[i]->gameObject());
    // The new bullets were added in slot order, so slot 0 is child 6 and slot 1 is child 7.
    EXPECT_EQ(pool().GetChild(7), &batch[1]->gameObject());
}

TEST_F(BulletPoolTest, ABulletInFlightIsNeverTaken) {
    const auto first = t.bullets->FillBatch(1);
    PlayerBullet* flying = first[0];
    t.bullets->IntanceBullet(first);
    ASSERT_TRUE(flying->gameObject().activeSelf());
    // Five frames at speed 8 move the first bullet only about 0.7 units, so it is still on its way
    // while the other volleys are drawn.
    for (int i = 0; i < 5; ++i) {
        const auto batch = t.bullets->FillBatch(3);
        for (PlayerBullet* b : batch) EXPECT_NE(b, flying);
        t.bullets->IntanceBullet(batch);
        t.app.RunFrames(1);
    }
}

TEST_F(BulletPoolTest, NoVolleyOutsidePlay) {
    // Set before AddBullet, which must give up before it touches the pool: no bullet is created
    // and the volley counter stays at 0.
    Session::Of(t.w).state = StateGame::PAUSE;
    t.bullets->AddBullet();
    EXPECT_EQ(pool().childCount(), 0u);
    EXPECT_EQ(t.bullets->volleys, 0u);
}

TEST_F(BulletPoolTest, TheDisableEventFreesEveryBullet) {
    // A level 5 volley puts several bullets in the air at once, so the event has to reach more
    // than one.
    t.session->bullet = 5;
    t.bullets->AddBullet();
    PostEvent(t.w, EventID::Disable);
    for (const auto& b : pool().children()) EXPECT_FALSE(b->activeSelf());
}

// Levels past 12 fire the volley of 12, and the pool holds what level 12 needs: the weapon level
// keeps rising in a long endless run, and a batch as big as the level grew the pool with it.
TEST(BulletPoolGrowth, AboveTwelveThePoolStaysAsAtTwelve) {
    // Runs one level in a world of its own and returns the pool's size after three seconds.
    // Automatic fire is left on here on purpose, since steady fire is what would make the pool
    // grow.
    const auto poolAfterFire = [](int32_t level) {
        PlayerTestWorld t;
        t.session->bullet = level;
        t.bullets->AddBullet();
        size_t flying = 0;
        for (const auto& b : t.bullets->gameObject().children()) flying += b->activeSelf() ? 1 : 0;
        // Counted right after the first volley, before any frame runs, so these are the shots of
        // one volley only.
        EXPECT_EQ(flying, 12u) << "level " << level;
        EXPECT_TRUE(t.app.RunForGameTime(3.f));  // automatic fire
        return t.bullets->gameObject().childCount();
    };
    // The size at level 12 is measured rather than written down, because it depends on how many
    // volleys are in the air at once.
    const size_t atTwelve = poolAfterFire(12);
    for (int32_t level : {13, 40, 200, 5000}) EXPECT_EQ(poolAfterFire(level), atTwelve) << "level " << level;
}

// --- the bullet ---

TEST_F(BulletPoolTest, AnAngledBulletFliesAlongItsHeadingUntilYEight) {
    // Muzzle at (0, -4).
    t.w.tweens().Kill(&t.shipObj());
    // The ship's tweens are stopped first, or its entry glide could move it away again. The muzzle
    // sits 0.5 above the ship, hence -4.5 for a muzzle at -4.
    t.shipObj().SetPosition({0, -4.5f, 0});
    ASSERT_NEAR(PlayerController::MuzzlePosition(t.w).y, -4.f, 1e-5);
    PlayerBullet* b = t.bullets->FillBatch(1)[0];
    // Damage 1, speed 8, no offset from the muzzle, leaning 15 degrees to the left.
    b->Init(1, 8, {}, 15);
    Vec3 last = b->gameObject().position();
    int frames = 0;
    // The limit of 1000 frames turns a bullet that never hides into a failed check instead of an
    // endless loop. After the loop, last is the position one frame before the bullet was hidden.
    while (b->gameObject().activeSelf() && frames < 1000) {
        last = b->gameObject().position();
        t.app.RunFrames(1);
        ++frames;
    }
    ASSERT_FALSE(b->gameObject().activeSelf());
    const float rad = 15 * 3.14159265f / 180;
    // Hidden on the first frame its y passed 8; it went about 3.2 to the left.
    EXPECT_LE(last.y, 8.f);
    EXPECT_GT(b->gameObject().position().y, 8.f);
    // On a straight line from (0, -4) each unit of height moves the bullet tan 15, about 0.27, to
    // the left.
    EXPECT_NEAR(last.x, -(last.y + 4) * std::tan(rad), 1e-3);
    EXPECT_NEAR(b->gameObject().position().x, -12 * std::tan(rad), 0.15);
    const float travelled = Vec3::Distance(b->gameObject().position(), {0, -4, 0});
    // Climbing 12 units at 15 degrees takes a path of 12 / cos 15, about 12.42. The bullet may
    // overshoot by one frame of flight, 8 / 60 or about 0.13, which is the tolerance.
    EXPECT_NEAR(travelled, 12 / std::cos(rad), 8.f / 60 + 1e-3);
    // A bullet that flew out is the next one to be reused.
    EXPECT_EQ(Free(t).nextIdle(), &b->gameObject());
}

TEST_F(BulletPoolTest, ABulletHitsOneEnemyWithItsPoweredDamage) {
    struct Case {
        int32_t power;
        size_t entry;
    };
    // Never saved reads the first entry; beyond the table, the last.
    for (const Case& c : {Case{0, 0}, Case{4, 4}, Case{99, 9}}) {
        SCOPED_TRACE(c.power);
        t.store->SetInt("power", c.power);
        // Both enemies stand on the same spot, so the bullet meets two colliders at once and must
        // still deal its damage only once.
        HitLog* a = t.MakeEnemy({1, 2, 0}, {1, 1}, "A");
        HitLog* b = t.MakeEnemy({1, 2, 0}, {1, 1}, "B");
        t.app.RunFrames(1);
        t.w.tweens().Kill(&t.shipObj());
        t.shipObj().SetPosition({1, 1, 0});  // muzzle at (1, 1.5)
        PlayerBullet* bullet = t.bullets->FillBatch(1)[0];
        bullet->Init(1.8f, 6, {}, 0);
        // Six frames at speed 6 carry the bullet about 0.6 units, from y = 1.5 well into the boxes
        // around y = 2.
        t.app.RunFrames(6);
        EXPECT_FALSE(bullet->gameObject().activeSelf());
        EXPECT_EQ(Free(t).nextIdle(), &bullet->gameObject());
        // Which of the two is hit is left open; only the single hit counts, and its damage is read
        // from whichever enemy got it.
        ASSERT_EQ(a->damages.size() + b->damages.size(), 1u);
        const float got = a->damages.empty() ? b->damages[0] : a->damages[0];
        EXPECT_FLOAT_EQ(got, 1.8f * t.gm->config.valuePower[c.entry]);
        // Both must go before the next round, or they would stand in the same place and could take
        // the next bullet's hit.
        t.w.Destroy(&a->gameObject());
        t.w.Destroy(&b->gameObject());
        t.app.RunFrames(1);
    }
}

TEST_F(BulletPoolTest, ABulletStopStripTakesBulletsBack) {
    BuildBulletStop(t.w, t.field, {0, 3}, {2, 0.5f});
    t.app.RunFrames(1);
    t.w.tweens().Kill(&t.shipObj());
    t.shipObj().SetPosition({0, 1, 0});
    PlayerBullet* bullet = t.bullets->FillBatch(1)[0];
    bullet->Init(1, 8, {}, 0);
    // Without the strip the bullet would climb 4 units in this time, from 1.5 to 5.5. That is
    // still below 8, where bullets are hidden anyway, so only the strip can have taken it back.
    t.app.RunFor(0.5f);
    EXPECT_FALSE(bullet->gameObject().activeSelf());
    EXPECT_LT(bullet->gameObject().position().y, 3.5f);
}

}  // namespace
}  // namespace game::playertest
