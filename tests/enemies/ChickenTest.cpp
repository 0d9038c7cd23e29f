// The chicken: when hits count, death and its drops, attacks and dives and
// what refuses them, the two entries, Chicken9's shots and the barrier chicken.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "enemies/EnemyTestWorld.h"
#include "enemies/HitFlash.h"
#include "engine/core/Log.h"
#include "engine/paths/WaypointPaths.h"
#include "engine/render/SpriteRenderer.h"
#include "level/LevelState.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Session.h"

namespace game {
namespace {

using engine::Vec3;
using namespace enemytest;

// Places chickens under the loader, drives them with messages such as OnHit, Attack, MoveAttack
// and ChickenInit, and checks health, the isMove, isDone and isDie flags, positions, sounds and
// the items that appear under the director. SetUp opens the drop gate so that drops are certain
// unless a case changes the level state. Time passes only when a case runs the app, so whatever is
// checked right after a message is its immediate effect. Table-driven cases build a fresh world
// for each row, and the path cases extend this fixture with a waypoint path.
class ChickenTest : public ::testing::Test {
  protected:
    EnemyWorld world;

    void SetUp() override { world.OpenGate(); }
};

// --- hits ---

struct IgnoredHit {
    const char* name;
    // Runs after the chicken is placed with 1 health and before a hit of 5, so a hit that wrongly
    // counted would kill it and show up in health, sounds and drops at once.
    std::function<void(EnemyWorld&, Chicken&)> arrange;
};

TEST(ChickenCases, HitsAreIgnoredWhileLoadingWhenDeadAndOnOrOutsideTheFieldEdge) {
    const IgnoredHit cases[] = {
        {"loading screen shown", [](EnemyWorld& w, Chicken&) { w.ShowLoading(true); }},
        {"already dead", [](EnemyWorld&, Chicken& c) { c.isDie = true; }},
        {"on the right edge",
         [](EnemyWorld&, Chicken& c) {
             c.gameObject().SetPosition({3.6f, 1, 0});
         }},
        {"on the left edge",
         [](EnemyWorld&, Chicken& c) {
             c.gameObject().SetPosition({-3.6f, 1, 0});
         }},
        {"on the bottom edge",
         [](EnemyWorld&, Chicken& c) {
             c.gameObject().SetPosition({0, -6.4f, 0});
         }},
        {"on the top edge",
         [](EnemyWorld&, Chicken& c) {
             c.gameObject().SetPosition({0, 6.4f, 0});
         }},
        {"beside the field",
         [](EnemyWorld&, Chicken& c) {
             c.gameObject().SetPosition({5, 5, 0});
         }},
    };
    // The barrier chicken goes through the same rows as the plain one, because it has to keep the
    // same rules for hits.
    for (int kind : {kChicken1, kBarrier}) {
        for (const IgnoredHit& tc : cases) {
            SCOPED_TRACE(std::string(tc.name) + ", kind " + std::to_string(kind));
            EnemyWorld w;
            w.OpenGate();
            Chicken* c = w.Place(kind, {0, 2, 0}, 1);
            tc.arrange(w, *c);
            const int64_t sounds = w.sounds();
            c->gameObject().SendMessage<msg::OnHit>(5.f);
            EXPECT_EQ(c->Health, 1);
            EXPECT_EQ(w.sounds(), sounds);
            EXPECT_EQ(w.AllItems(), 0u);
        }
    }
}

TEST_F(ChickenTest, AHitJustInsideTheEdgeCountsAndSounds) {
    Chicken* c = world.Place(kChicken1, {3.59f, -6.39f, 0}, 5);
    const int64_t sounds = world.sounds();
    c->gameObject().SendMessage<msg::OnHit>(2.f);
    EXPECT_FLOAT_EQ(c->Health, 3);
    // One sound belongs to the hit. A death would add a second, so this also shows that the
    // chicken with 3 of 5 health left did not die.
    EXPECT_EQ(world.sounds(), sounds + 1);
    EXPECT_FALSE(c->isDie);
}

TEST_F(ChickenTest, AHitThatCountsFlashesTheChickenForAMoment) {
    for (int kind : {kChicken1, kSpace, kBarrier}) {
        SCOPED_TRACE(kind);
        Chicken* c = world.Place(kind, {0, 2, 0}, 50);
        if (auto* s = dynamic_cast<SpaceChicken*>(c)) s->isInit = true;
        std::vector<engine::SpriteRenderer*> sprites;
        c->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(sprites, false);
        ASSERT_FALSE(sprites.empty());
        const engine::Color own = sprites[0]->GetColor();
        c->gameObject().SendMessage<msg::OnHit>(1.f);
        EXPECT_EQ(sprites[0]->GetColor(), HitFlash::kTint);
        // The extra 0.02 s takes the clock just past the end of the flash, when the sprite must
        // have its own colour back and not stay tinted.
        world.app.RunFor(HitFlash::kSeconds + 0.02f);
        EXPECT_EQ(sprites[0]->GetColor(), own);
        c->gameObject().SetPosition({0, 9, 0});  // out of reach: no damage, no flash
        c->gameObject().SendMessage<msg::OnHit>(1.f);
        EXPECT_EQ(sprites[0]->GetColor(), own);
    }
}

TEST_F(ChickenTest, AKillingHitLeavesHealthAtZeroAndTheChickenGoesWhereItStands) {
    Chicken* c = world.Place(kChicken4, {1, 2, 0}, 3);
    c->gameObject().SendMessage<msg::OnHit>(10.f);
    // Health stops at zero and does not go to 3 - 10 = -7.
    EXPECT_EQ(c->Health, 0);
    EXPECT_TRUE(c->isDie);
    world.app.RunFor(0.25f);
    EXPECT_TRUE(c->gameObject().activeSelf());
    c->gameObject().SendMessage<msg::OnHit>(1.f);  // dying: ignored
    EXPECT_EQ(c->Health, 0);
    // The dying chicken is still active at 0.25 s and gone at 0.35 s, so it leaves somewhere
    // between the two. Until then it must ignore hits.
    world.app.RunFor(0.1f);
    EXPECT_FALSE(c->gameObject().activeSelf());
    // Deactivated in place; no child moves.
    EXPECT_EQ(c->gameObject().GetSiblingIndex(), world.loaderObj().childCount() - 1);
    EXPECT_EQ(c->gameObject().localPosition(), (Vec3{1, 2, 0}));
}

TEST_F(ChickenTest, ANoneBonusStillSpawnsABonusItemThatHidesItself) {
    Chicken* c = world.Place(kChicken1);
    c->gameObject().SendMessage<msg::SetBonus>(TypeBullet::None);
    c->gameObject().SendMessage<msg::OnHit>(10.f);
    std::vector<Item*> all;
    // The search includes inactive objects, because the item made for a None bonus is already
    // hidden. ItemCount sees active items only and so reports zero.
    world.directorObj().GetComponentsInChildren<Item>(all, true);
    const auto bonus = std::count_if(all.begin(), all.end(), [](Item* i) {
        return i->typeItem == TypeItem::BonusBullet && !i->gameObject().activeSelf();
    });
    EXPECT_EQ(bonus, 1);
    EXPECT_EQ(world.ItemCount(TypeItem::BonusBullet), 0u);
}

TEST_F(ChickenTest, ACarriedBonusFallsFromWhereTheChickenDied) {
    Chicken* c = world.Place(kChicken1, {-1, 3, 0});
    c->gameObject().SendMessage<msg::SetBonus>(TypeBullet::Bullet3);
    c->gameObject().SendMessage<msg::OnHit>(10.f);
    const auto bonus = world.Items(TypeItem::BonusBullet);
    ASSERT_EQ(bonus.size(), 1u);
    EXPECT_EQ(bonus[0]->typeBullet, TypeBullet::Bullet3);
    EXPECT_NEAR(bonus[0]->gameObject().position().x, -1, 1e-4);
    EXPECT_NEAR(bonus[0]->gameObject().position().y, 3, 0.2);
}

// Twelve deaths of each kind sample the random drop, and all drops seen must belong to the set for
// that kind. Drumstick is in both sets, so it alone does not tell them apart. If the three drops
// are equally likely, seeing just one kind in twelve deaths happens about six times in a million.
TEST(ChickenCases, DeathDropsFoodOrCoinsByKindAndTheBarrierDropsNothing) {
    const std::set<TypeItem> coins{TypeItem::Gold, TypeItem::Silver, TypeItem::Drumstick};
    const std::set<TypeItem> food{TypeItem::Drumstick, TypeItem::Roast1, TypeItem::Roast2};
    struct Case {
        int kind;
        const std::set<TypeItem>* drops;
    } cases[] = {{0, &coins}, {1, &coins}, {2, &coins}, {3, &food},  {5, &food},
                 {8, &food},  {9, &food},  {10, &food}, {11, &food}, {12, nullptr}};
    for (const Case& tc : cases) {
        SCOPED_TRACE("kind " + std::to_string(tc.kind));
        EnemyWorld w;
        w.OpenGate();
        std::set<TypeItem> seen;
        for (int i = 0; i < 12; ++i) {
            Chicken* c = w.Place(tc.kind);
            c->gameObject().SendMessage<msg::SetBonus>(TypeBullet::Bullet1);
            const size_t before = w.ActiveItems();
            const int64_t sounds = w.sounds();
            c->gameObject().SendMessage<msg::OnHit>(10.f);
            if (!tc.drops) {
                EXPECT_EQ(w.AllItems(), 0u);
                EXPECT_EQ(w.sounds(), sounds + 1) << "the barrier dies silently";
                continue;
            }
            EXPECT_EQ(w.sounds(), sounds + 2) << "hit and death";
            ASSERT_EQ(w.ActiveItems(), before + 2);
            // The newest items come last: the bonus, then the food or coin.
            engine::GameObject& d = w.directorObj();
            // Reading the drops by position works because no frame runs and no item is hidden
            // between rounds. The pool then has no idle item to take again, so each drop is
            // appended as a new child.
            EXPECT_EQ(d.GetChild(d.childCount() - 2)->GetComponent<Item>()->typeItem, TypeItem::BonusBullet);
            seen.insert(d.GetChild(d.childCount() - 1)->GetComponent<Item>()->typeItem);
        }
        if (tc.drops) {
            for (TypeItem t : seen) EXPECT_TRUE(tc.drops->contains(t)) << Name(t);
            EXPECT_GE(seen.size(), 2u);
        }
    }
}

// The kind decides, not the component: a plain chicken of the barrier kind drops no bonus either.
TEST_F(ChickenTest, AChickenOfTheBarrierKindDropsNothing) {
    world.OpenGate();
    Chicken* c = world.Place(kChicken1);
    c->typeChicken = TypeChicken::BarrierChicken;
    c->gameObject().SendMessage<msg::SetBonus>(TypeBullet::Bullet1);
    c->gameObject().SendMessage<msg::OnHit>(10.f);
    EXPECT_TRUE(c->isDie);
    EXPECT_EQ(world.AllItems(), 0u);
}

TEST_F(ChickenTest, TheDisableEventHidesEveryChickenInPlace) {
    Chicken* a = world.Place(kChicken1);
    Chicken* b = world.Place(kChicken4);
    // The index is taken before the event, so the last check shows that hiding the chickens does
    // not move them among the loader's children.
    const size_t at = b->gameObject().GetSiblingIndex();
    PostEvent(world.w, EventID::Disable);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_EQ(b->gameObject().GetSiblingIndex(), at);
}

// --- attack ---

TEST_F(ChickenTest, AttackDropsTheKindsItemAtTheChicken) {
    Chicken* hen = world.Place(kChicken1, {1, 2, 0});
    hen->gameObject().SendMessage<msg::Attack>();
    auto eggs = world.Items(TypeItem::Egg);
    ASSERT_EQ(eggs.size(), 1u);
    EXPECT_NEAR(eggs[0]->gameObject().position().x, 1, 1e-4);
    EXPECT_EQ(eggs[0]->speed, 7);

    world.Place(kChicken5)->gameObject().SendMessage<msg::Attack>();
    EXPECT_EQ(world.ItemCount(TypeItem::Shit), 1u);
}

struct Refusing {
    const char* name;
    int kind;
    bool dead;
};

TEST(ChickenCases, AttackAndDiveAreRefusedByTheDeadByChicken9AndByTheBarrier) {
    const Refusing cases[] = {
        {"dead", kChicken1, true}, {"chicken 9", kChicken9, false}, {"barrier", kBarrier, false}};
    for (const Refusing& tc : cases) {
        SCOPED_TRACE(tc.name);
        EnemyWorld w;
        w.OpenGate();
        LevelState::Of(w.w).idMap = 5;
        Chicken* c = w.Place(tc.kind);
        // The entry must be over and the level high enough for dives, or the refusal could come
        // from one of those conditions and not from the row's own reason.
        ASSERT_TRUE(c->isDone);
        // Dead here means zero health with isDie left alone, so the refusal has to look at the
        // health.
        if (tc.dead) c->Health = 0;
        c->gameObject().SendMessage<msg::Attack>();
        c->gameObject().SendMessage<msg::MoveAttack>();
        EXPECT_EQ(w.ActiveItems(), 0u);
        EXPECT_FALSE(c->isMove);
        // A dive that was wrongly accepted would have carried the chicken from y 2 to about 0.5 by
        // now, so the unchanged position also rules out a late start.
        w.app.RunFor(1.f);
        EXPECT_EQ(c->gameObject().localPosition(), (Vec3{0, 2, 0}));
    }
}

// --- dive ---

TEST_F(ChickenTest, ADiveRisesGoesForTheShipAndComesBackHome) {
    Chicken* c = world.Place(kChicken4, {1, 2, 0});
    ASSERT_TRUE(c->isDone);
    ASSERT_FALSE(c->isMove);
    c->gameObject().SendMessage<msg::MoveAttack>();
    EXPECT_TRUE(c->isMove);
    // The first leg changes only y, from 2 to about 0.5. Stopping at 0.98 s reads the position
    // just before the leg towards the ship begins to change x.
    world.app.RunFor(0.98f);  // the rise ends at 1 s
    EXPECT_NEAR(c->gameObject().localPosition().y, 0.5f, 0.02f);
    EXPECT_NEAR(c->gameObject().localPosition().x, 1, 1e-4);

    // Halfway through the attack leg at the latest it is well on its way to the ship.
    float lowest = 10;
    // The position is sampled each frame to catch the lowest point, and the limit of 480 frames
    // ends the loop if the dive never finishes. The offset of 0.3 to 0.5 above the ship at y -4
    // puts that point between -3.7 and -3.5, so -3.6 with 0.11 leaves 0.01 for sampling.
    for (int i = 0; i < 480 && c->isMove; ++i) {
        world.app.RunFrames(1);
        lowest = std::min(lowest, c->gameObject().position().y);
    }
    EXPECT_FALSE(c->isMove);
    EXPECT_NEAR(lowest, -4 + 0.4f, 0.11f);  // the ship's y plus the 0.3-0.5 offset
    // Home is compared exactly, since a small error left by each dive would add up and pull the
    // chicken out of its formation.
    EXPECT_EQ(c->gameObject().localPosition(), (Vec3{1, 2, 0}));

    // Back home it may dive again.
    c->gameObject().SendMessage<msg::MoveAttack>();
    EXPECT_TRUE(c->isMove);
}

TEST_F(ChickenTest, ASecondDiveDuringADiveChangesNothing) {
    Chicken* c = world.Place(kChicken4, {1, 2, 0});
    c->gameObject().SendMessage<msg::MoveAttack>();
    world.app.RunFor(0.5f);
    c->gameObject().SendMessage<msg::MoveAttack>();
    // The first dive goes on as planned: risen after 1 s, then well on its way to the ship
    // (a restarted dive would only just have risen).
    world.app.RunFor(1.f);
    // The first dive is 1.5 s old here. Had the second message restarted it at 0.5 s, only 1 s
    // would have passed and y would be near 0.5, not below zero.
    EXPECT_LT(c->gameObject().localPosition().y, 0.f);
    EXPECT_TRUE(c->isMove);
}

TEST_F(ChickenTest, NoDiveOutsidePlay) {
    for (StateGame s : {StateGame::LOADING, StateGame::PAUSE, StateGame::NEXTLEVEL, StateGame::GAMEOVER}) {
        SCOPED_TRACE(Name(s));
        Chicken* c = world.Place(kChicken4);
        Session::Of(world.w).state = s;
        c->gameObject().SendMessage<msg::MoveAttack>();
        EXPECT_FALSE(c->isMove);
        // Going back to play and waiting shows that the refused request was dropped and not kept
        // for later. A dive begun now would have moved the chicken away from y 2 within this half
        // second.
        Session::Of(world.w).state = StateGame::PLAY;
        world.app.RunFor(0.5f);
        EXPECT_EQ(c->gameObject().localPosition(), (Vec3{0, 2, 0}));
    }
}

TEST_F(ChickenTest, NoDiveDuringTheEntryFlight) {
    engine::GameObject* o = world.w.Instantiate(world.loader->arrChicken[kChicken4], &world.loaderObj());
    GridEntry entry;
    // The path is 3 + 1 = 4 units long and takes 2 x 1 x 1 = 2 s. The dive request comes at 0.5 s,
    // in mid flight, and the last checks at 2.1 s come just after landing. An accepted dive would
    // have left isMove set or the chicken away from the path's end.
    entry.path = {{-3, 2, 0}, {0, 2, 0}, {0, 1, 0}};
    entry.info.Health = 3;
    entry.info.Speed = 1;
    entry.time = 1;
    o->SetLocalPosition(entry.path.front());
    o->SendMessage<msg::ChickenInit>(entry);
    auto* c = o->GetComponent<Chicken>();
    world.app.RunFor(0.5f);
    ASSERT_TRUE(c->isMove);
    ASSERT_FALSE(c->isDone);
    o->SendMessage<msg::MoveAttack>();
    world.app.RunFor(1.6f);
    EXPECT_TRUE(c->isDone);
    EXPECT_FALSE(c->isMove);
    EXPECT_NEAR(o->localPosition().x, 0, 1e-4);
    EXPECT_NEAR(o->localPosition().y, 1, 1e-4);
}

TEST_F(ChickenTest, AChickenKilledDuringADiveStopsWhereItIs) {
    Chicken* c = world.Place(kChicken4, {1, 2, 0});
    c->gameObject().SendMessage<msg::MoveAttack>();
    // At 1.5 s the chicken is on its way to the ship, so its flight tween is running when it is
    // hit. Death has to stop that tween, or the body would keep moving during the 0.2 s before the
    // next check.
    world.app.RunFor(1.5f);
    c->gameObject().SendMessage<msg::OnHit>(10.f);
    const Vec3 at = c->gameObject().position();
    world.app.RunFor(0.2f);
    EXPECT_EQ(c->gameObject().position(), at);
    world.app.RunFor(0.15f);
    EXPECT_FALSE(c->gameObject().activeSelf());
}

// --- entries ---

TEST_F(ChickenTest, TheGridEntryWaitsForTheLoadingScreenAndTakesTwiceTimeTimesSpeed) {
    world.ShowLoading(true);
    engine::GameObject* o = world.w.Instantiate(world.loader->arrChicken[kChicken1], &world.loaderObj());
    GridEntry entry;
    entry.path = {{-4, 1, 0}, {-1, 1, 0}, {-1, -1, 0}, {0, -1, 0}};  // length 6
    entry.info.Health = 7;
    entry.info.Speed = 1.5f;
    entry.time = 0.5f;  // 1.5 s in all: 4 units per second
    o->SetLocalPosition(entry.path.front());
    o->SendMessage<msg::ChickenInit>(entry);
    auto* c = o->GetComponent<Chicken>();
    EXPECT_EQ(c->Health, 7);
    EXPECT_EQ(c->MaxHealth, 7);
    // The last path point becomes the home position as soon as the entry is sent, before any
    // movement.
    EXPECT_EQ(c->posInit, (Vec3{0, -1, 0}));
    // A full second behind the loading screen must not use up flight time. If it did, only 0.5 s
    // of the 1.5 s would be left once the screen goes away.
    world.app.RunFor(1.f);
    EXPECT_FALSE(c->isMove);
    EXPECT_EQ(o->localPosition(), (Vec3{-4, 1, 0}));

    world.ShowLoading(false);
    world.app.RunFrames(1);
    EXPECT_TRUE(c->isMove);
    // At 4 units per second 0.75 s covers 3 units, exactly the first leg from x -4 to -1. The 0.1
    // tolerance allows for whole frames.
    world.app.RunForGameTime(0.75f);  // halfway: 3 units along, at the second corner
    EXPECT_NEAR(o->localPosition().x, -1, 0.1f);
    EXPECT_NEAR(o->localPosition().y, 1, 0.1f);
    // This brings the flight to 1.45 s, just short of its 1.5 s, and the next step to 1.55 s, so
    // the landing is pinned between the two.
    world.app.RunForGameTime(0.7f);
    EXPECT_FALSE(c->isDone);
    world.app.RunForGameTime(0.1f);
    EXPECT_TRUE(c->isDone);
    EXPECT_FALSE(c->isMove);
    EXPECT_EQ(o->localPosition(), (Vec3{0, -1, 0}));
}

// Adds what a path flyer needs: a waypoint service that holds one straight path, "Down", at x 2
// from y 7 to -3, and a helper that makes chickens parked at zero scale. The base SetUp runs first
// so that the drop gate is open here as well.
class PathChickenTest : public ChickenTest {
  protected:
    void SetUp() override {
        ChickenTest::SetUp();
        auto paths = std::make_shared<engine::WaypointPaths>();
        paths->Add("Down", {{2, 7, 0}, {2, 0, 0}, {2, -3, 0}}, false);
        world.w.SetService<engine::WaypointPaths>(paths);
    }

    Chicken* Parked(int kind) {
        engine::GameObject* o =
            world.w.Instantiate(world.loader->arrChicken[static_cast<size_t>(kind)], &world.loaderObj());
        o->SetLocalScale(0.f);
        o->SetPosition(LevelLoader::kParked);
        return o->GetComponent<Chicken>();
    }
};

TEST_F(PathChickenTest, APathFlyerWaitsItsDelayThenFliesAndMarksTheWaveStarted) {
    Chicken* c = Parked(kChicken1);
    InfoEnemy info;
    info.Health = 4;
    info.dx = 1;
    info.dy = 2;
    info.Delay = 1;
    c->SetPath("Down", info, 2.f, false);
    EXPECT_EQ(c->Health, 4);
    EXPECT_EQ(c->posInit, LevelState::Of(world.w).GridToVector(1, 2, 0.8f));
    // The chicken moves to the start of the path at once but keeps zero scale until its delay of 1
    // s is over, so it waits there unseen.
    EXPECT_NEAR(c->gameObject().position().y, 7, 1e-4);
    world.app.RunFor(0.9f);
    EXPECT_FALSE(LevelState::Of(world.w).isDone);
    EXPECT_EQ(c->gameObject().localScale(), (Vec3{0, 0, 0}));
    world.app.RunFor(0.2f);
    EXPECT_TRUE(LevelState::Of(world.w).isDone);
    EXPECT_EQ(c->gameObject().localScale(), (Vec3{1, 1, 1}));
    const float y = c->gameObject().position().y;
    world.app.RunFor(1.f);
    // The third argument of SetPath is the speed in units per second: at 2, one second along the
    // straight path lowers y by 2.
    EXPECT_NEAR(c->gameObject().position().y, y - 2, 0.1f);
    EXPECT_FALSE(c->isDone) << "path flyers never dive";
}

TEST_F(PathChickenTest, AnUnknownPathIsLoggedAndTheChickenLeavesTheWave) {
    Chicken* c = Parked(kChicken1);
    engine::LogCapture log;
    c->SetPath("Nowhere", InfoEnemy{}, 2.f, false);
    EXPECT_TRUE(log.Contains("Nowhere"));
    // The wave is marked as started even though nothing flies, so a mistyped path name does not
    // hold it back, and the chicken hides so that it does not linger as a live enemy.
    EXPECT_TRUE(LevelState::Of(world.w).isDone);
    EXPECT_FALSE(c->gameObject().activeSelf());
}

// --- Chicken9 ---

TEST_F(ChickenTest, Chicken9FiresBothShotsOrNeither) {
    LevelState::Of(world.w).idBoss = -1;  // the gate lets half of the requests through
    Chicken* c = world.Place(kChicken9, {0, 2, 0}, 5);
    int none = 0, both = 0;
    for (int i = 0; i < 100; ++i) {
        const size_t before = world.ItemCount(TypeItem::BulletChicken9);
        c->Chicken9Attack();
        const size_t made = world.ItemCount(TypeItem::BulletChicken9) - before;
        // Both shots must depend on a single draw of the gate. With a draw for each shot, about
        // half of the volleys would consist of one shot, and this would fail early.
        ASSERT_TRUE(made == 0 || made == 2) << made;
        (made == 0 ? none : both) += 1;
    }
    // With an even chance 100 attacks give about 50 of each result with a standard deviation of 5,
    // so a limit of 20 is six deviations away.
    EXPECT_GT(none, 20);
    EXPECT_GT(both, 20);
}

TEST_F(ChickenTest, Chicken9ShotsGoDownToTheRightAndToTheLeft) {
    Chicken* c = world.Place(kChicken9, {0, 2, 0}, 5);
    c->Chicken9Attack();
    const auto shots = world.Items(TypeItem::BulletChicken9);
    ASSERT_EQ(shots.size(), 2u);
    // The two shots share the same item kind and differ in typeBullet, so the order in which they
    // are made matters here: Bullet1 first, then Bullet2.
    EXPECT_EQ(shots[0]->typeBullet, TypeBullet::Bullet1);
    EXPECT_EQ(shots[1]->typeBullet, TypeBullet::Bullet2);
    c->Health = 0;
    c->Chicken9Attack();
    EXPECT_EQ(world.ItemCount(TypeItem::BulletChicken9), 2u);
}

TEST_F(ChickenTest, Chicken9FiresOnItsOwnTimerOnlyInPlayAndAlive) {
    Chicken* c = world.Place(kChicken9, {0, 2, 0}, 5);
    world.app.RunFor(4.1f);
    EXPECT_GE(world.ItemCount(TypeItem::BulletChicken9), 2u);

    // The event clears the earlier shots from the field but hides the chicken too, so it is woken
    // and given health again. From here on a count above zero can only come from a new volley.
    PostEvent(world.w, EventID::Disable);
    c->gameObject().SetActive(true);
    c->Health = 5;
    Session::Of(world.w).state = StateGame::PAUSE;
    world.app.RunFor(10.f);
    EXPECT_EQ(world.ItemCount(TypeItem::BulletChicken9), 0u);

    Session::Of(world.w).state = StateGame::PLAY;
    // Play is on again, so only the position, y 7 against the field's edge at 6.4, can hold the
    // fire. The 10 s wait is more than twice the 4.1 s in which the first volley came.
    c->gameObject().SetPosition({0, 7, 0});  // above the field
    world.app.RunFor(10.f);
    EXPECT_EQ(world.ItemCount(TypeItem::BulletChicken9), 0u);
}

// --- barrier ---

TEST_F(ChickenTest, TheBarrierShowsItsDamageAtHalfHealthAndDropsNothing) {
    auto* plate = world.Place<BarrierChicken>(kBarrier, {0, 2, 0}, 10);
    engine::SpriteRenderer* look = plate->spriteRender.get();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->sprite(), "barrier");
    plate->gameObject().SendMessage<msg::OnHit>(2.f);
    plate->gameObject().SendMessage<msg::OnHit>(2.f);
    EXPECT_EQ(look->sprite(), "barrier");  // 6 of 10
    // The switch includes half health itself: 10 - 2 - 2 = 6 keeps the whole plate, and one more
    // point makes 5, which already shows the damaged one.
    plate->gameObject().SendMessage<msg::OnHit>(1.f);
    EXPECT_EQ(look->sprite(), "barrier_damaged");  // 5 of 10
    plate->gameObject().SendMessage<msg::OnHit>(9.f);
    EXPECT_EQ(plate->Health, 0);
    EXPECT_TRUE(plate->isDie);
    EXPECT_EQ(world.AllItems(), 0u);
    world.app.RunFor(0.35f);
    EXPECT_FALSE(plate->gameObject().activeSelf());

    // Waking the object has to undo what the last life left behind. Otherwise a reused barrier
    // would appear damaged and, still marked dead, would ignore hits.
    plate->gameObject().SetActive(true);  // reused
    EXPECT_EQ(look->sprite(), "barrier");
    EXPECT_FALSE(plate->isDie);
}

}  // namespace
}  // namespace game
