// The chicken director: its attack and dive ticks, the drop gate of the item
// request, the pools, and its services for space chickens and bosses.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "enemies/EnemyTestWorld.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "level/LevelState.h"
#include "scene/PlayerScene.h"
#include "shell/EventDispatcherExtension.h"

namespace game {
namespace {

using engine::Vec3;
using namespace enemytest;

// Drives a ChickenDirector inside a headless EnemyWorld by calling its ticks and item requests
// directly, then reads back pending invokes, dive chains, and the items and chickens left under
// the director and loader objects. An attack tick schedules itself and adds a dive chain, and a
// dive tick reschedules itself and may send one loader child into a dive, depending on the level
// in LevelState. This fixture leaves the drop gate as the world sets it, so cases that count gated
// drops call OpenGate first. The director reference is taken from the world, which must therefore
// stay declared before it.
class DirectorTest : public ::testing::Test {
  protected:
    EnemyWorld world;
    ChickenDirector& director = *world.director;
};

// --- ticks ---

TEST_F(DirectorTest, AnAttackTickWithoutChickensSendsNothingAndSchedulesBothTicks) {
    director.InitAttack();
    EXPECT_EQ(world.AllItems(), 0u);
    EXPECT_TRUE(director.IsInvoking("InitAttack"));
    EXPECT_TRUE(director.IsInvoking("InitMoveAttack"));
    EXPECT_EQ(director.diveChains(), 1);
}

// The hidden chicken comes first and stands at x -1, so an egg taken from it would miss the x
// check around 1. With the gate open none of the five requests is turned down, which is why
// exactly five eggs can be demanded.
TEST_F(DirectorTest, AnAttackTickMakesOneActiveChickenAttack) {
    world.OpenGate();
    Chicken* idle = world.Place(kChicken1, {-1, 2, 0});
    idle->gameObject().SetActive(false);
    Chicken* hen = world.Place(kChicken1, {1, 2, 0});
    for (int i = 0; i < 5; ++i) director.InitAttack();
    const auto eggs = world.Items(TypeItem::Egg);
    ASSERT_EQ(eggs.size(), 5u);
    for (Item* e : eggs) EXPECT_NEAR(e->gameObject().position().x, hen->gameObject().position().x, 1e-4);
}

TEST_F(DirectorTest, TheAttackTicksStartThreeToFiveSecondsAfterTheDirectorWakes) {
    world.OpenGate();
    world.Place(kChicken1);
    engine::GameObject* obj = world.w.CreateObject("Director2");
    // The object is inactive while the component is added, so the director wakes only after its
    // templates and loader are in place.
    obj->SetActive(false);
    auto* second = obj->AddComponent<ChickenDirector>();
    EnemyTemplates::SetItemTemplates(*second);
    second->loadMap = world.loader;
    obj->SetActive(true);
    world.app.RunFor(2.9f);
    // The dive tick serves as the witness, because an attack tick is what schedules it. It must be
    // absent at 2.9 s and the first attack tick must have run by 5.1 s, which leaves 0.1 s of
    // slack on each side of the 3 to 5 s window.
    EXPECT_FALSE(second->IsInvoking("InitMoveAttack"));
    world.app.RunFor(2.2f);
    EXPECT_TRUE(second->IsInvoking("InitAttack"));
    EXPECT_GE(second->diveChains(), 1);
}

TEST_F(DirectorTest, DivesStartOnLevelFour) {
    Chicken* c = world.Place(kChicken4);  // the loader's only child
    for (int level : {1, 3, 4, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Each level has to start from a resting chicken. Without this reset the dive begun on
        // level 4 would leave isMove set, and level 9 would pass without starting a dive of its
        // own.
        world.w.tweens().Kill(&c->gameObject());
        c->isMove = false;
        LevelState::Of(world.w).idMap = level;
        director.InitMoveAttack();
        EXPECT_EQ(c->isMove, level >= 4);
        EXPECT_TRUE(director.IsInvoking("InitMoveAttack"));
        director.CancelInvoke();
    }
}

TEST_F(DirectorTest, ADiveTickOnAnInactiveChildOrAnEmptyLoaderSendsNothing) {
    LevelState::Of(world.w).idMap = 5;
    director.InitMoveAttack();  // no child at all
    // The tick must reschedule itself even when it finds nobody, or one empty moment would end its
    // chain for the rest of the level. Cancelling it afterwards makes the same check at the end
    // depend on the second tick alone.
    EXPECT_TRUE(director.IsInvoking("InitMoveAttack"));
    director.CancelInvoke();

    Chicken* c = world.Place(kChicken4);
    c->gameObject().SetActive(false);
    director.InitMoveAttack();
    c->gameObject().SetActive(true);
    c->isDone = true;
    EXPECT_FALSE(c->isMove);
    EXPECT_TRUE(director.IsInvoking("InitMoveAttack"));
}

TEST_F(DirectorTest, DiveChainsGrowWithEachAttackTickUpToTheCapAndStartAgainOnReset) {
    for (int i = 1; i <= 20; ++i) {
        director.InitAttack();
        // The count is the smaller of the tick number and the cap: tick 1 gives 1, and tick 20
        // still gives the cap.
        EXPECT_EQ(director.diveChains(), std::min(i, ChickenDirector::kMaxDiveChains));
    }
    // The reset drops the pending dive ticks together with the count but leaves an attack tick
    // pending, so the chains can build up again from zero.
    PostEvent(world.w, EventID::Disable);
    EXPECT_EQ(director.diveChains(), 0);
    EXPECT_FALSE(director.IsInvoking("InitMoveAttack"));
    EXPECT_TRUE(director.IsInvoking("InitAttack"));
}

// Counts the dive requests that reach it.
class DiveCounter final : public engine::Component {
  public:
    int dives = 0;
    void Awake() override { OnMessage<msg::MoveAttack>(&DiveCounter::Dive); }
    void Dive() { ++dives; }
};

// The counter is the loader's only child, so a dive tick has no other target, and level 5 is past
// the level where dives begin. The first ten seconds hold few chains. The count is then cleared
// after 40 s, so the second figure covers only seconds 40 to 50.
TEST_F(DirectorTest, DivesBecomeMoreFrequentAsALevelGoesOnUpToTheCap) {
    LevelState::Of(world.w).idMap = 5;
    auto* counter = world.w.CreateObject("Target", &world.loaderObj())->AddComponent<DiveCounter>();
    director.Invoke("InitAttack", 0);
    world.app.RunFor(10);
    const int early = counter->dives;
    world.app.RunFor(30);
    counter->dives = 0;
    world.app.RunFor(10);
    const int late = counter->dives;
    EXPECT_GT(late, early + 5);
    EXPECT_EQ(director.diveChains(), ChickenDirector::kMaxDiveChains);
    // Eight chains, each tick at least 1 s after the last one of its chain.
    EXPECT_LE(late, ChickenDirector::kMaxDiveChains * 11);
}

// --- the item request ---

struct Gate {
    const char* name;
    int32_t level;
    bool bossWave;
    bool everyRequest;
};

// A boss wave here means currentWave equals countWave, 4 of 4 against 2 of 4. A request that names
// BonusBullet, even with Gold listed after it, passes on all levels and waves tried. Each case
// builds its own world so that level state and pooled items do not carry over.
TEST(DirectorCases, TheDropGateOpensOnlyOnTheBossWavesOfLevelsOneToThree) {
    const Gate cases[] = {
        {"level 1 boss wave", 1, true, true},    {"level 3 boss wave", 3, true, true},
        {"level 4 boss wave", 4, true, false},   {"level 3 other wave", 3, false, false},
        {"level 12 boss wave", 12, true, false},
    };
    static constexpr TypeItem kEgg[] = {TypeItem::Egg};
    static constexpr TypeItem kBonus[] = {TypeItem::BonusBullet};
    static constexpr TypeItem kBonusFirst[] = {TypeItem::BonusBullet, TypeItem::Gold};
    for (const Gate& tc : cases) {
        SCOPED_TRACE(tc.name);
        EnemyWorld w;
        LevelState::Of(w.w).idMap = tc.level;
        LevelState::Of(w.w).countWave = 4;
        LevelState::Of(w.w).currentWave = tc.bossWave ? 4 : 2;
        LevelState::Of(w.w).idBoss = 1;
        int eggs = 0, bonuses = 0, mixed = 0;
        constexpr int kRequests = 400;
        for (int i = 0; i < kRequests; ++i) {
            eggs += w.director->InstanceItem(kEgg) ? 1 : 0;
            bonuses += w.director->InstanceItem(kBonus) ? 1 : 0;
            mixed += w.director->InstanceItem(kBonusFirst) ? 1 : 0;
        }
        EXPECT_EQ(bonuses, kRequests);
        EXPECT_EQ(mixed, kRequests);
        if (tc.everyRequest) {
            EXPECT_EQ(eggs, kRequests);
        } else {
            // If a closed gate passes half of the requests, 400 of them give about 200 with a
            // standard deviation of 10. The limits 160 and 240 then lie four deviations away, so
            // chance rarely fails this.
            EXPECT_GT(eggs, kRequests * 4 / 10);
            EXPECT_LT(eggs, kRequests * 6 / 10);
        }
    }
}

TEST_F(DirectorTest, ARequestPicksAmongItsKindsAndReusesIdleItems) {
    world.OpenGate();
    static constexpr TypeItem kKinds[] = {TypeItem::Gold, TypeItem::Silver, TypeItem::Drumstick};
    std::set<TypeItem> seen;
    for (int i = 0; i < 40; ++i) {
        Item* item = director.InstanceItem(kKinds);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->gameObject().activeSelf());
        seen.insert(item->typeItem);
        // Hiding the item before the next request leaves it idle, so the pool never needs more
        // than one item of each kind. If the three kinds are equally likely, 40 requests miss one
        // of them less than once in a million runs.
        item->Disable();
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_LE(world.AllItems(), 3u) << "hidden items are taken again";
}

TEST_F(DirectorTest, AKindWithoutATemplateYieldsNoItemAndSaysSo) {
    world.OpenGate();
    static constexpr TypeItem kSpace[] = {TypeItem::BulletSpace};
    engine::LogCapture log;
    EXPECT_EQ(director.InstanceItem(kSpace), nullptr);
    EXPECT_TRUE(log.Contains("BulletSpace"));
    // An empty prefab stands for a template that was not set. The request must return null and log
    // the kind's name instead of creating an item.
    director.goBurger = engine::Prefab();
    EXPECT_EQ(director.GetPool(TypeItem::Burger, director.goBurger), nullptr);
    EXPECT_TRUE(log.Contains("Burger"));
}

// On level 8 the gate of InstanceItem would turn down about half of the requests, so twenty
// successes in a row show that GetPool does not pass through it.
TEST_F(DirectorTest, GetPoolHasNoGateAndSetsTheKind) {
    LevelState::Of(world.w).idMap = 8;
    for (int i = 0; i < 20; ++i) {
        Item* item = director.GetPool(TypeItem::BulletChicken9, director.goBulletChicken9);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->typeItem, TypeItem::BulletChicken9);
    }
}

// --- services ---

TEST(DirectorCases, HitsCountOnlyStrictlyInsideTheField) {
    // The limits are 3.6 sideways and 6.4 up and down, and both are excluded: 3.59 is inside, 3.6
    // is not. Depth plays no part, as the point at z 99 shows.
    struct Point {
        Vec3 p;
        bool inside;
    } cases[] = {
        {{0, 0, 0}, true},      {{3.59f, 6.39f, 0}, true}, {{-3.59f, -6.39f, 0}, true},
        {{3.6f, 0, 0}, false},  {{-3.6f, 0, 0}, false},    {{0, 6.4f, 0}, false},
        {{0, -6.4f, 0}, false}, {{5, 5, 0}, false},        {{0, 0, 99}, true},
    };
    for (const Point& tc : cases)
        EXPECT_EQ(ChickenDirector::isEnableOnHit(tc.p), tc.inside) << tc.p.x << ", " << tc.p.y;
}

TEST_F(DirectorTest, ABossEggFallsSlowlyAlmostStraightDown) {
    LevelState::Of(world.w).idMap = 9;  // no gate for boss eggs
    engine::LogCapture log;
    for (int i = 0; i < 30; ++i) {
        Item* egg = director.InstanceBulletBoss1({1, 2, 0});
        ASSERT_NE(egg, nullptr);
        EXPECT_EQ(egg->typeItem, TypeItem::Egg);
        EXPECT_EQ(egg->gameObject().position(), (Vec3{1, 2, 0}));
        EXPECT_NEAR(egg->arrow.Magnitude(), 1, 1e-5);
        EXPECT_LT(egg->arrow.y, 0);
        // The sideways part is at most 0.3 of the downward part, so an egg that falls 1 unit
        // drifts by no more than 0.3.
        EXPECT_LE(std::fabs(egg->arrow.x / egg->arrow.y), 0.3f + 1e-5f);
        EXPECT_GE(egg->speed, 0.5f);
        EXPECT_LE(egg->speed, 2.f);
        EXPECT_EQ(egg->gameObject().GetComponent<engine::SpriteRenderer>()->sprite(), "egg");
    }
    EXPECT_TRUE(log.Contains("Ahihi"));
    // It flies by the values set here: no Init resets them.
    Item* egg = director.InstanceBulletBoss1({0, 2, 0});
    const Vec3 dir = egg->arrow;
    const float speed = egg->speed;
    world.app.RunFor(1.f);
    EXPECT_NEAR(egg->gameObject().position().y, 2 + dir.y * speed, 0.05f);
}

TEST_F(DirectorTest, APilotIsANewCopyOfTheFirstChickenWithTenHealth) {
    Chicken* pilot = director.InitChicken();
    ASSERT_NE(pilot, nullptr);
    EXPECT_EQ(pilot->gameObject().name(), world.loader->arrChicken[0].name());
    EXPECT_EQ(pilot->Health, 10);
    EXPECT_EQ(pilot->gameObject().parent(), &world.loaderObj());
    EXPECT_NE(director.InitChicken(), pilot);
}

// Every shot-down vehicle asks for a pilot: dead ones must not pile up under the loader.
TEST_F(DirectorTest, ADeadPilotServesAgainWokenWithTenHealth) {
    Chicken* first = director.InitChicken();
    ASSERT_NE(first, nullptr);
    first->gameObject().SetPosition({0, 2, 0});
    // Scale and rotation are spoiled on purpose, so that reuse has to restore them. The position
    // is inside the field because a hit outside it would not count, and 20 damage is more than the
    // pilot's 10 health.
    first->gameObject().SetLocalScale(0.f);
    first->gameObject().SetLocalRotation(40);
    first->gameObject().SendMessage<msg::OnHit>(20.f);  // dies where it stands
    ASSERT_TRUE(first->isDie);
    world.app.RunFor(0.4f);
    ASSERT_FALSE(first->gameObject().activeSelf());
    // With this chicken behind it the dead pilot is no longer the last child, so the search has to
    // look past active ones. The unchanged child count then proves that no copy was made.
    world.Place(kChicken1);  // an active chicken after it
    const size_t children = world.loaderObj().childCount();

    Chicken* again = director.InitChicken();
    EXPECT_EQ(again, first);
    EXPECT_EQ(world.loaderObj().childCount(), children);
    EXPECT_TRUE(again->gameObject().activeSelf());
    EXPECT_FALSE(again->isDie);
    EXPECT_EQ(again->Health, 10);
    EXPECT_EQ(again->gameObject().localScale(), (Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(again->gameObject().localRotation(), 0);
}

TEST_F(DirectorTest, SpaceBulletsArePooledAndAReusedOneForgetsItsLastFlight) {
    engine::Prefab bullet = ItemTemplate(TypeItem::BulletSpace);
    Item* first = director.InitBullet(bullet);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->typeItem, TypeItem::BulletSpace);
    EXPECT_EQ(first->gameObject().parent(), &world.directorObj());
    engine::GameObject* obj = &first->gameObject();
    bool ended = false;
    // The old flight would end after 1 s. Reuse must kill the tween, or it would go on dragging
    // the item along its former path, so its completion must not have fired after 1.2 s.
    world.w.tweens().Move(obj, {0, -20, 0}, 1.f).OnComplete([&ended] { ended = true; });
    obj->SetActive(false);  // caught by the ship while its flight runs
    Item* again = director.InitBullet(bullet);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(obj->activeSelf());
    world.app.RunFor(1.2f);
    EXPECT_FALSE(ended);
    EXPECT_NE(director.InitBullet(bullet), first) << "an active bullet is not taken";
}

TEST_F(DirectorTest, TheDirectorIsTheItemSpawnerAndGivesTheItemsItsPictures) {
    EXPECT_EQ(ItemSpawner::Current(world.w), &director);
    EXPECT_EQ(director.ItemRoot(), &world.directorObj());
    EXPECT_EQ(&Item::Pictures(world.w), &director.sprites);
}

}  // namespace
}  // namespace game
