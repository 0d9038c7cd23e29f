// The level loader on a whole gameplay screen: waves one after another, the
// wave-clear watcher, bonus carriers and pre-bought bonuses, what each kind
// of wave sends its enemies, the boss, endless mode and broken maps.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "level/LevelState.h"
#include "level/LevelTestWorld.h"
#include "level/MapParser.h"
#include "shell/SavedKeys.h"
#include "shell/Session.h"

namespace game {
namespace {

using engine::Vec3;
using testing_level::Entries;
using testing_level::Journal;
using testing_level::LevelWorld;
using testing_level::Received;

// A little more than the loader's own lead, so that after Run(kLead) the enemies of a wave that
// has just begun, apart from those with a delay of their own, have been placed and the journal can
// be read.
constexpr float kLead = LevelLoader::kWaveLead + 0.05f;

// The order of the members matters: loader and session are references taken from world, so world
// has to be declared, and thus built, first. Building a LevelWorld also empties the journal, which
// is static and shared by the whole program; tests that loop over cases therefore build a new
// world in each turn.
class LoaderTest : public ::testing::Test {
  protected:
    LevelWorld world;
    LevelLoader& loader = world.loader();
    GamePlayManager& session = world.session();

    // The map text is written before the level opens, because the loader reads it during the
    // loading that StartLevel waits for. A failed ASSERT in here returns from Start alone; the
    // calling test body goes on.
    void Start(std::string_view map, int level = 1, bool endless = false) {
        world.WriteMap(level, map);
        ASSERT_TRUE(world.StartLevel(level, endless));
    }
};

TEST_F(LoaderTest, AClearedLastWaveEndsTheLevelOnlyOnceTheSessionPlaysAgain) {
    // As the expectations further down show, the first number in a bracket picks the template (3
    // gives Chicken3), the second is Health, the third and fourth are the column and row of the
    // cell, the fifth is a delay in seconds and the last is Arrow.
    Start("tile=Only\n[0,1,0,0,0,1,1][0,1,1,0,0,1,1]\n");
    EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
    EXPECT_EQ(LevelState::Of(world.w).countWave, 1);
    world.Run(kLead);
    ASSERT_EQ(Entries("Init").size(), 2u);

    session.ChangeState(StateGame::PAUSE);
    world.KillAll();
    // Counted in frames and not with Run, because Run waits for game time and frames at time scale
    // 0 would add nothing to it.
    world.app.RunFrames(30);
    EXPECT_EQ(LevelState::Of(world.w).currentWave, 1);
    EXPECT_FALSE(session.isWinRunning());

    Hide(world.panelPause);  // the pause panel's resume button
    // The state is written straight into the session data, without ChangeState. The next frame
    // must then find the field empty and move on, although the enemies died thirty frames earlier.
    Session::Of(world.w).state = StateGame::PLAY;
    world.app.RunFrames(1);
    // One past countWave, which is 1 here: currentWave runs beyond the last wave when the level is
    // won.
    EXPECT_EQ(LevelState::Of(world.w).currentWave, 2);
    EXPECT_TRUE(session.isWinRunning());
}

TEST_F(LoaderTest, WavesFollowEachOtherAndEachShowsItsBanner) {
    Start("tile=one\n[0,1,0,0,0,1,1]\n;\ntile=two\n[1,1,0,0,0,1,1]\n");
    // The banner shows the tile text in capitals, so "one" in the map becomes "ONE".
    EXPECT_EQ(world.parts.gamePlay->txtWave->text(), "ONE");
    world.Run(kLead);
    world.KillAll();
    // One frame is enough for the cleared wave to be noticed. The banner changes in that frame,
    // while the enemies of the new wave come only after the lead.
    world.app.RunFrames(1);
    EXPECT_EQ(LevelState::Of(world.w).currentWave, 2);
    EXPECT_EQ(world.parts.gamePlay->txtWave->text(), "TWO");
    world.Run(kLead);
    // The journal is not cleared between the waves, so index 0 is the chicken of wave 1 and index
    // 1 that of wave 2.
    const auto inits = Entries("Init");
    ASSERT_EQ(inits.size(), 2u);
    EXPECT_EQ(inits[1].who, "Chicken1");
    EXPECT_EQ(inits[1].wave, 2);
}

TEST_F(LoaderTest, AGridChickenIsClearedFirstThenGivenItsEntryPathAndCell) {
    Start("type=2\nstart=-5,-1\ntime=1.5\nbonus=0,0,1\n[3,4,0,0,0,1,1][3,4,1,0,0,1,1][3,4,2,0,0,1,1]\n");
    world.Run(kLead);
    const auto& j = Journal();
    // Two entries for each of the three chickens, in placing order: chicken i has its SetBonus at
    // 2 * i and its Init at 2 * i + 1. The plan 0,0,1 draws no carrier, yet the clearing SetBonus
    // with None is still sent.
    ASSERT_EQ(j.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(j[2 * i].what, "SetBonus");
        EXPECT_EQ(j[2 * i].bonus, TypeBullet::None);
        const Received& init = j[2 * i + 1];
        ASSERT_EQ(init.what, "Init");
        EXPECT_EQ(init.who, "Chicken3");
        EXPECT_EQ(init.obj->parent(), &world.loaderObj());
        EXPECT_EQ(init.entry.info.dx, static_cast<int>(i));
        EXPECT_EQ(init.entry.info.Health, 4);
        EXPECT_FLOAT_EQ(init.entry.time, 1.5f);
        // The expected path is worked out by the same MovePath2, from column i, row 0 and the
        // start point of the map. The test thus pins which cell and start are passed on, not the
        // shape of the curve.
        EXPECT_EQ(init.entry.path, LevelState::Of(world.w).MovePath2(static_cast<int>(i), 0, {-5, -1, 0}));
        // When Init arrives the chicken already stands on the first point of its path, so it does
        // not jump when it begins to fly.
        EXPECT_EQ(init.local, init.entry.path.front());
        EXPECT_EQ(init.scale, Vec3(1, 1, 1));
    }
    EXPECT_TRUE(LevelState::Of(world.w).isDone);
}

// Enemies are numbered from 1 while the draws run from 0 to count - 1: the last enemy of a
// wave never carries a bonus and a draw of 0 marks nobody.
TEST(BonusCarriers, AreTheEnemiesWhoseNumberWasDrawn) {
    struct Case {
        const char* plan;
        std::set<std::string> carriers;
    };
    // Twenty draws among 0, 1 and 2 may repeat. With even draws a given number is missed with a
    // chance of (2/3)^20, about 0.0003, so both c1 and c2 are expected, while c3 cannot be drawn.
    // The second plan draws nothing, so its kinds 1 and 2 go unused.
    const Case cases[] = {{"20,20,1", {"c1", "c2"}}, {"0,0,1,2", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan);
        LevelWorld world;
        world.WriteMap(1,
                       std::string("bonus=") + c.plan + "\n[0,1,0,0,0,1,1][0,1,1,0,0,1,1][0,1,2,0,0,1,1]\n");
        ASSERT_TRUE(world.StartLevel(1));
        world.Run(kLead);
        std::set<std::string> carriers;
        // Counts the Init entries seen so far. A bonus read while n is 0 belongs to the first
        // enemy, c1; one read after the first Init belongs to c2.
        int n = 0;
        for (const Received& r : Journal()) {
            if (r.what == "Init") ++n;
            if (r.what == "SetBonus" && r.bonus != TypeBullet::None) {
                EXPECT_EQ(r.bonus, TypeBullet::Bullet2);
                carriers.insert("c" + std::to_string(n + 1));  // sent before its Init
            }
        }
        EXPECT_EQ(carriers, c.carriers);
    }
}

// A plan too short to draw carriers or to name their kind is logged, and the wave is still played
// without carriers: the level must not stop at it.
TEST(BonusCarriers, AShortPlanIsLoggedAndTheWaveIsPlayedWithoutCarriers) {
    struct Case {
        const char* plan;
        const char* logged;
    };
    // The first plan is too short to say how many draws to make. The second makes nine draws among
    // 0 and 1 for its two enemies, and its error needs at least one 1: with even draws that fails
    // once in 512 runs.
    const Case cases[] = {
        {"1", "map 1: wave 1: the bonus plan needs at least two numbers"},
        {"9,9", "map 1: wave 1: a bonus carrier was drawn but the bonus plan names no kind"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan);
        LevelWorld world;
        world.WriteMap(
            1, std::string("bonus=") + c.plan + "\n[0,1,0,0,0,1,1][0,1,1,0,0,1,1]\n;\n[1,1,0,0,0,1,1]\n");
        engine::LogCapture log;
        ASSERT_TRUE(world.StartLevel(1));
        world.Run(kLead);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
        EXPECT_EQ(Entries("Init").size(), 2u);
        for (const Received& r : Entries("SetBonus")) EXPECT_EQ(r.bonus, TypeBullet::None);
        // Going on to wave 2 shows that the error did not stop the watcher: the wave is cleared
        // like any other.
        world.KillAll();
        world.app.RunFrames(1);
        EXPECT_EQ(LevelState::Of(world.w).currentWave, 2);
    }
}

TEST_F(LoaderTest, DrawsForAWaveWithoutEnemiesAreAllZero) {
    // InitBonus is called directly on a plan put into infoMap, with no level started. The equal
    // first two numbers fix the number of draws at three, and without enemies there is no range to
    // draw from, so each draw is 0, which marks nobody.
    LevelState::Of(world.w).infoMap.Bonus = {3, 3, 1};
    EXPECT_EQ(loader.InitBonus(0), (std::vector<int32_t>{0, 0, 0}));
    LevelState::Of(world.w).infoMap.Bonus = {0, 0, 1};
    EXPECT_TRUE(loader.InitBonus(10).empty());
    LevelState::Of(world.w).infoMap.Bonus = {2, 2, 1};
    // Four enemies give draws from 0 to 3. The bounds are checked on each value because the values
    // themselves are random.
    for (const int32_t d : loader.InitBonus(4)) {
        EXPECT_GE(d, 0);
        EXPECT_LE(d, 3);
    }
}

TEST(PreBoughtBonuses, AreDroppedNearTheTopAndUsedUp) {
    LevelWorld world;
    // The saved counts go in before the level starts, since they are read and used up on the way
    // in. Three Bullet2 and one Upgrade make the four items below, the upgrade arriving as Power;
    // the rockets are not dropped but added to the session's counter.
    world.store->SetInt("Bullet2", 3);
    world.store->SetInt("Upgrade", 1);
    world.store->SetInt("Rocket", 2);
    world.WriteMap(1, "[0,1,0,0,0,1,1]\n");
    ASSERT_TRUE(world.StartLevel(1));

    const auto items = Entries("ItemInit");
    ASSERT_EQ(items.size(), 4u);
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].bonus, i < 3 ? TypeBullet::Bullet2 : TypeBullet::Power);
        EXPECT_GE(items[i].pos.x, -3.2f);
        EXPECT_LE(items[i].pos.x, 3.2f);
        EXPECT_GE(items[i].pos.y, 6.8f);
        EXPECT_LE(items[i].pos.y, 7.5f);
        EXPECT_EQ(items[i].obj->parent(), &world.spawner->gameObject());
    }
    EXPECT_EQ(world.session().rocket, 2);
    // The default of -1 tells a key that was set to 0 from one that is absent.
    for (const SavedKey& key : keys::Bonus) EXPECT_EQ(world.store->GetInt(key.name, -1), 0) << key.name;
    EXPECT_EQ(world.store->GetInt("map", -1), 1);
}

// A tampered save: counts are clamped to what the shop sells, the keys are used up, and
// the rocket counter never wraps.
TEST(PreBoughtBonuses, TamperedCountsAreClampedAndUsedUp) {
    struct Case {
        int32_t saved;
        size_t dropped;
    };
    // Both ends of the 32-bit range are tried, along with one count just above the limit and a
    // small negative one. Too many becomes MaxBonusCount and anything below zero becomes 0.
    for (const Case c :
         {Case{INT32_MAX, keys::MaxBonusCount}, Case{keys::MaxBonusCount + 1, keys::MaxBonusCount},
          Case{-7, 0u}, Case{INT32_MIN, 0u}}) {
        SCOPED_TRACE(c.saved);
        LevelWorld world;
        world.store->SetInt("Bullet1", c.saved);
        world.store->SetInt("Rocket", c.saved);
        world.WriteMap(1, "[0,1,0,0,0,1,1]\n");
        ASSERT_TRUE(world.StartLevel(1));
        EXPECT_EQ(Entries("ItemInit").size(), c.dropped);
        EXPECT_EQ(world.session().rocket, static_cast<int32_t>(c.dropped));
        EXPECT_EQ(world.store->GetInt("Bullet1", -1), 0);
        EXPECT_EQ(world.store->GetInt("Rocket", -1), 0);
        // Two additions are needed to test the limit in each case. Where the counter starts at 0,
        // the first lands exactly on INT32_MAX and only the second would pass it.
        world.session().AddRocket(INT32_MAX);
        world.session().AddRocket(INT32_MAX);
        EXPECT_EQ(world.session().rocket, INT32_MAX);
    }
}

TEST_F(LoaderTest, ASpaceChickenWaitsOffTheFieldUntilItsDelayThenStarts) {
    Start("bonus=0,0,1\n[6,9,2,1,1.5,1,1]\n");
    // SetBonus is the first thing a space chicken receives, so it marks the moment of placing. The
    // delay of 1.5 seconds is measured from there and not from the start of the wave.
    ASSERT_TRUE(world.RunUntilReceived("SetBonus"));
    const double placed = world.w.time();
    // A copy of the journal entry, so its position and scale stay those of the moment of placing,
    // whatever the object does later.
    const Received made = Entries("SetBonus")[0];
    engine::GameObject* vehicle = made.obj;
    EXPECT_EQ(vehicle->parent(), &world.loaderObj());
    EXPECT_NEAR(made.world.x, 5, 1e-4f);
    EXPECT_NEAR(made.world.y, 5, 1e-4f);
    EXPECT_EQ(made.scale, Vec3(0, 0, 0));
    EXPECT_EQ(made.bonus, TypeBullet::None);
    EXPECT_TRUE(Entries("InitChicken").empty());
    // A waiting vehicle keeps isDone false. It turns true once the vehicle has been started, as
    // checked below.
    EXPECT_FALSE(LevelState::Of(world.w).isDone);

    ASSERT_TRUE(world.RunUntilReceived("InitChicken"));
    EXPECT_NEAR(world.w.time() - placed, 1.5, 0.02);
    const auto started = Entries("InitChicken");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].obj, vehicle);
    EXPECT_EQ(started[0].info.Health, 9);
    EXPECT_TRUE(LevelState::Of(world.w).isDone);
    EXPECT_TRUE(Entries("Init").empty());
}

TEST_F(LoaderTest, AFinishedSpaceChickenIsWokenForTheNextWaveInsteadOfANewOne) {
    Start("bonus=0,0,1\n[6,9,2,1,0,1,1]\n;\nbonus=0,0,1\n[6,9,2,1,0,1,1][6,9,3,1,0,1,1]\n");
    ASSERT_TRUE(world.RunUntilReceived("InitChicken"));
    engine::GameObject* first = Entries("InitChicken")[0].obj;
    const size_t children = world.loaderObj().childCount();
    // Hiding the vehicle is what makes it idle, and so free to be woken for the next wave.
    world.KillAll();
    // The count covers the whole journal: one start from wave 1 and two from wave 2.
    ASSERT_TRUE(world.RunUntilReceived("InitChicken", 3));
    const auto started = Entries("InitChicken");
    EXPECT_EQ(started[1].obj, first) << "the finished vehicle serves again";
    EXPECT_NE(started[2].obj, first) << "a second vehicle is still made when none is idle";
    // Wave 2 needs two vehicles and one is idle, so the loader gains exactly one child.
    EXPECT_EQ(world.loaderObj().childCount(), children + 1);
    EXPECT_TRUE(first->activeSelf());
}

TEST(MeteorWave, MeteorsStandBesideOrOnTheirGridBySide) {
    struct Case {
        int side;
        float x;
    };
    // Cell (1, 2) of a width-1 grid: (1, 1.6) on the grid.
    for (const Case c : {Case{0, 1 - 12.f}, Case{1, 1}, Case{2, 1 + 12.f}}) {
        SCOPED_TRACE(c.side);
        LevelWorld world;
        // Side 0 moves the meteor 12 units to the left of its cell, side 1 leaves it there and
        // side 2 moves it 12 to the right, so column 1 gives x = -11, 1 or 13. The row alone sets
        // the height.
        world.WriteMap(1, "thienthach=" + std::to_string(c.side) + "\nspeed=3\n[1,5,1,2,0,1,1]\n");
        ASSERT_TRUE(world.StartLevel(1));
        world.Run(kLead);
        const auto& j = Journal();
        // The map has no bonus line, yet the meteor is still sent a SetBonus with None before its
        // Init.
        ASSERT_EQ(j.size(), 2u);
        EXPECT_EQ(j[0].what, "SetBonus");
        EXPECT_EQ(j[0].bonus, TypeBullet::None);
        EXPECT_EQ(j[1].what, "Init");
        EXPECT_EQ(j[1].who, "Meteor1");
        EXPECT_EQ(j[1].obj->parent(), &world.meteors());
        EXPECT_EQ(j[1].info.Health, 5);
        EXPECT_NEAR(j[1].local.x, c.x, 1e-4f);
        EXPECT_NEAR(j[1].local.y, 1.6f, 1e-4f);
        EXPECT_EQ(LevelState::Of(world.w).infoMap.idThienThach, c.side);
    }
}

TEST(PathWave, ArrowPicksOneOfTwoPathsAndASingleNameServesAll) {
    struct Case {
        const char* line;
        const char* forArrow1;
        const char* forArrowMinus1;
    };
    // Arrow 1 takes the second name and Arrow -1 the first. The blank after the comma must not
    // become part of the name, as the names are compared exactly.
    for (const Case c : {Case{"path=PathA, PathB", "PathB", "PathA"}, Case{"path=PathA", "PathA", "PathA"}}) {
        SCOPED_TRACE(c.line);
        LevelWorld world;
        world.WriteMap(1,
                       std::string(c.line) + "\nspeed=3\nrotation=true\n[0,2,0,0,0,1,1][0,2,1,0,0,1,-1]\n");
        ASSERT_TRUE(world.StartLevel(1));
        // Stops in the frame in which both flyers have been placed, so the check that no SetPath
        // has come yet looks at the frame before they set off.
        ASSERT_TRUE(world.RunUntilReceived("SetBonus", 2));
        for (const Received& r : Entries("SetBonus")) {
            EXPECT_EQ(r.obj->parent(), &world.loaderObj());
            EXPECT_NEAR(r.obj->position().x, 5, 0.02f);  // parked; the loader slides on
            EXPECT_NEAR(r.obj->position().y, 5, 0.02f);
            EXPECT_EQ(r.obj->localScale(), Vec3(0, 0, 0));
        }
        EXPECT_TRUE(Entries("SetPath").empty());  // one frame after placing
        world.app.RunFrames(1);
        const auto paths = Entries("SetPath");
        ASSERT_EQ(paths.size(), 2u);
        for (const Received& r : paths) {
            EXPECT_EQ(r.path, r.info.Arrow == 1 ? c.forArrow1 : c.forArrowMinus1);
            EXPECT_FLOAT_EQ(r.speed, 3);
            EXPECT_TRUE(r.rotation);
        }
    }
}

TEST_F(LoaderTest, ChickensOfAClearedWaveAreReusedByTheNextOne) {
    // Both waves hold two chickens of kind 0 and one of kind 1, in a different order. Each chicken
    // of wave 2 can therefore find an idle one of its own kind, and none has to be made.
    Start(
        "[0,1,0,0,0,1,1][1,1,1,0,0,1,1][0,1,2,0,0,1,1]\n;\n[1,1,0,0,0,1,1][0,1,1,0,0,1,1][0,1,2,0,0,1,1]\n");
    world.Run(kLead);
    // Objects are compared by address, because two of the three share the name Chicken0.
    std::set<engine::GameObject*> first;
    for (const Received& r : Entries("Init")) first.insert(r.obj);
    ASSERT_EQ(first.size(), 3u);
    world.KillAll();
    world.app.RunFrames(1);
    ASSERT_EQ(LevelState::Of(world.w).currentWave, 2);
    // Emptied so that the entries read below come from wave 2 alone.
    Journal().clear();
    world.Run(kLead);
    const auto second = Entries("Init");
    ASSERT_EQ(second.size(), 3u);
    for (const Received& r : second) EXPECT_TRUE(first.contains(r.obj)) << r.who;
    EXPECT_EQ(world.loaderObj().childCount(), 3u);
}

TEST_F(LoaderTest, ALateEnemyArrivesWhileTheNextWaveRuns) {
    Start("[0,1,0,0,0,1,1][0,1,1,0,6,1,1]\n;\n[1,1,0,0,0,1,1]\n");
    world.Run(kLead);
    ASSERT_EQ(Entries("Init").size(), 1u);
    world.KillAll();  // the only chicken on the field: the wave counts as cleared
    world.app.RunFrames(1);
    EXPECT_EQ(LevelState::Of(world.w).currentWave, 2);
    world.Run(6);
    const auto inits = Entries("Init");
    // In order of arrival: the first chicken of wave 1, the chicken of wave 2, and then the one
    // with the delay of six seconds. The last belongs to wave 1 by its map entry but is recorded
    // with currentWave 2, as advancing does not cancel its arrival.
    ASSERT_EQ(inits.size(), 3u);
    EXPECT_EQ(inits[2].who, "Chicken0");
    EXPECT_EQ(inits[2].entry.info.dx, 1);
    EXPECT_EQ(inits[2].wave, 2);
}

TEST_F(LoaderTest, AWaveThatPlacesNothingCountsAsClearedAtOnce) {
    engine::LogCapture log;
    Start("tile=Nobody\n;\ntile=Somebody\n[0,1,0,0,0,1,1]\n");
    // Within this one lead wave 1 comes up empty and the loader moves on, with nobody killed. Wave
    // 2 then needs a lead of its own.
    world.Run(kLead);
    EXPECT_EQ(LevelState::Of(world.w).currentWave, 2);
    EXPECT_TRUE(log.Contains("wave 1 places no enemy"));
    world.Run(kLead);
    EXPECT_EQ(Entries("Init").size(), 1u);
}

class BossWaveTest : public LoaderTest {
  protected:
    // Plays wave 1 away and waits for the second Init, which is the boss's. The checks are EXPECT
    // because gtest's ASSERT needs a function returning void; nullptr stands for a boss that did
    // not come, so callers must test the result.
    engine::GameObject* ReachBoss() {
        Start("[0,1,0,0,0,1,1]\n;\ntile=Boss\nboss=0");
        world.Run(kLead);
        world.KillAll();
        world.app.RunFrames(1);
        EXPECT_TRUE(LevelState::Of(world.w).isWaveBoss());
        world.RunUntilReceived("Init", 2);
        const auto inits = Entries("Init");
        return inits.empty() || inits.back().who != "Boss0" ? nullptr : inits.back().obj;
    }
};

TEST_F(BossWaveTest, TheBossComesDownFromAboveAndIsToldWhenItIsInPlace) {
    engine::GameObject* boss = ReachBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(loader.clsBoss.get(), boss);
    EXPECT_EQ(boss->parent(), &world.loaderObj());
    // The wide tolerance allows for the way the boss may already have moved when the test reads
    // it. This height is in world units, while the end of the descent is checked relative to the
    // loader.
    EXPECT_NEAR(boss->position().y, 8, 0.3f);
    EXPECT_TRUE(Entries("MoveDone").empty());
    // Just over three seconds: by then the descent has ended and MoveDone has come exactly once.
    world.Run(3.05f);
    ASSERT_EQ(Entries("MoveDone").size(), 1u);
    EXPECT_FLOAT_EQ(boss->localPosition().y, -5);
}

TEST(BossWave, TheWatcherEndsItWithNextLevelOrGameOver) {
    for (const bool shipDead : {false, true}) {
        SCOPED_TRACE(shipDead);
        LevelWorld w2;
        w2.WriteMap(1, "[0,1,0,0,0,1,1]\n;\ntile=Boss\nboss=0");
        ASSERT_TRUE(w2.StartLevel(1));
        w2.Run(kLead);
        w2.KillAll();
        w2.app.RunFrames(1);
        w2.Run(kLead);
        auto* boss = Entries("Init").back().obj->GetComponent<testing_level::StandInBoss>();
        ASSERT_NE(boss, nullptr);
        // Set before the boss dies, so that the watcher finds both facts in the same frame and has
        // to choose between winning and game over.
        Session::Of(w2.w).isDie = shipDead;
        boss->Die();
        w2.app.RunFrames(1);
        EXPECT_EQ(w2.session().isWinRunning(), !shipDead);
        EXPECT_EQ(w2.panelGameOver->activeSelf(), shipDead);
        // A win moves currentWave past the two waves of the map; a game over leaves it on the boss
        // wave.
        EXPECT_EQ(LevelState::Of(w2.w).currentWave, shipDead ? 2 : 3);
    }
}

// A boss number without a template: the wave ends as if the boss had died at once, so that the
// level completes even when the ship is dead at that moment and only comes back by a continue.
// A boss level whose boss cannot be built (a broken boss table) is not won without its fight:
// it fails as a level that cannot load, and unlocks nothing.
TEST(BossWave, WithoutItsTemplateTheLevelFailsAndUnlocksNothing) {
    LevelWorld w2;
    w2.store->SetInt("max", 1);
    w2.WriteMap(1, "[0,1,0,0,0,1,1]\n;\ntile=Boss\nboss=3");
    ASSERT_TRUE(w2.StartLevel(1));
    w2.Run(kLead);
    engine::LogCapture log;
    w2.KillAll();
    w2.app.RunFrames(1);
    // The wait goes far beyond the lead, so that a win coming late would still show up in the
    // checks below.
    w2.Run(kLead + 9.5f);
    EXPECT_TRUE(LevelState::Of(w2.w).mapFailed);
    EXPECT_FALSE(w2.panelComplete->activeSelf());
    EXPECT_EQ(w2.store->GetInt("max"), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no boss template for boss 3"));
}

TEST_F(LoaderTest, EndlessModeChainsTheMapsAndWrapsAfterTheLastOne) {
    // Replaces the campaign of thirty maps written by the constructor, so that map 2 is the last
    // one. This has to happen before the campaign is first used, because it is read only then.
    world.WriteCampaign(2);
    world.WriteMap(2, "tile=second\n[1,1,0,0,0,1,1]\n");
    Start("tile=first\n[0,1,0,0,0,1,1]\n", 1, /*endless=*/true);
    engine::LogCapture log;
    // The run starts on map 1, so the first clear leads to map 2, the second wraps to map 1 and
    // the third leads to map 2 again. Each turn places, kills and steps one frame.
    for (const int expectMap : {2, 1, 2}) {
        SCOPED_TRACE(expectMap);
        world.Run(kLead);
        world.KillAll();
        world.app.RunFrames(1);
        EXPECT_EQ(LevelState::Of(world.w).idMap, expectMap);
        EXPECT_EQ(LevelState::Of(world.w).currentWave, 1);
        EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
        EXPECT_FALSE(world.panelComplete->activeSelf());
    }
    EXPECT_TRUE(log.Contains("going on with map 1"));
    // Wrapping round is the normal course of endless mode, so it must be logged below the level of
    // a warning.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warn, "map"));
}

TEST_F(LoaderTest, EndlessBossKillGoesStraightOnWithTheNextMap) {
    world.WriteMap(2, "tile=a\n[1,1,0,0,0,1,1]\n;\ntile=b\n[2,1,0,0,0,1,1]\n");
    Start("tile=boss\nboss=0", 1, /*endless=*/true);
    world.Run(kLead);
    auto* boss = Entries("Init").back().obj->GetComponent<testing_level::StandInBoss>();
    ASSERT_NE(boss, nullptr);
    // The next map is current as soon as this call returns; no frame is run before the check.
    session.ChangeState(StateGame::NEXTLEVEL);  // the boss's own request when its health runs out
    EXPECT_EQ(LevelState::Of(world.w).idMap, 2);
    world.Run(2);
    boss->Die();  // its death routine ends 2 s later; the watcher of map 1 is gone
    // A watcher left over from map 1 would take this death for a cleared wave and move idMap or
    // currentWave on. Both must stay where they are.
    world.Run(0.1f);
    EXPECT_EQ(LevelState::Of(world.w).idMap, 2);
    EXPECT_EQ(LevelState::Of(world.w).currentWave, 1);
    world.KillAll();
    world.app.RunFrames(1);
    EXPECT_EQ(LevelState::Of(world.w).currentWave, 2);
    EXPECT_EQ(world.parts.gamePlay->txtInfo->text(), "B") << "endless: the title on the ribbon";
}

// A classic level that cannot load: logged with file, line and reason, no wave, and back to
// the level map with a short message; the pre-bought bonuses wait for a level that starts.
TEST(BrokenMap, IsLoggedStartsNoWaveAndGoesBackToTheMap) {
    // Begins with a good wave and is filled up to one byte more than the limit, so that its size
    // is the reason for the refusal.
    std::string oversized = "tile=a\n[0,1,0,0,0,1,1]\n#";
    oversized.resize(kMaxMapTextBytes + 1, 'x');
    struct Case {
        std::optional<std::string> text;  // nothing: no map file
        const char* logged;
    };
    const Case cases[] = {
        {"tile=ok\n[0,1,0,0,0,1,1]\n;\n[0,1,0,0]\n", "map 1 (\"Maps/Map1\"): line 4"},
        {"safe=[a,2]\n[0,1,0,0,0,1,1]\n", "map 1 (\"Maps/Map1\"): line 1"},
        {std::nullopt, "map 1: no usable map file"},
        {"x;y", "no wave in the file"},
        {"tile=a\n" + std::string(3, '[') + "\x01\x02", "map 1 (\"Maps/Map1\"): line 2"},
        {oversized, "more than the 1048576 allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        LevelWorld world;
        if (c.text) world.WriteMap(1, *c.text);
        world.store->SetInt("Bullet2", 3);
        engine::LogCapture log;
        // True even for a map that cannot load, because StartLevel only waits for the loading
        // screen to go.
        ASSERT_TRUE(world.StartLevel(1));
        world.Run(kLead);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
        EXPECT_TRUE(Entries("Init").empty());
        // One bad line rejects the whole map: the first case has a good wave before its error, and
        // not even that one is kept.
        EXPECT_TRUE(world.loader().listInfoMap.empty());
        EXPECT_EQ(world.parts.gamePlay->txtWave->text(), "");
        EXPECT_TRUE(LevelState::Of(world.w).mapFailed);
        EXPECT_EQ(Session::Of(world.w).scene, Scene::SELECTLEVEL);
        EXPECT_EQ(world.gm->notice, "Level 1 could not be loaded.");
        EXPECT_EQ(world.store->GetInt("Bullet2", -1), 3);
    }
}

// An endless run skips a map that cannot load and goes on with the next one.
TEST(BrokenMap, AnEndlessRunLogsItAndGoesOnWithTheNextMap) {
    LevelWorld world;
    world.WriteMap(1, "tile=one\n[0,1,0,0,0,1,1]\n");
    world.WriteMap(2, "tile=two\n[0,1,0,0]\n");
    world.WriteMap(3, "tile=three\n[0,1,0,0,0,1,1]\n");
    engine::LogCapture log;
    // Starts on the broken map itself, so the skip happens during loading and not after a cleared
    // wave.
    ASSERT_TRUE(world.StartLevel(2, true));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "map 2 (\"Maps/Map2\"): line 2"));
    EXPECT_TRUE(log.Contains("going on with map 3"));
    EXPECT_EQ(LevelState::Of(world.w).idMap, 3);
    EXPECT_FALSE(LevelState::Of(world.w).mapFailed);
    EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
    EXPECT_EQ(Session::Of(world.w).scene, Scene::GAMEPLAY);
}

TEST(BrokenMap, AnEndlessRunWithNoGoodMapGoesHome) {
    LevelWorld world;
    // The campaign still lists the thirty maps of the constructor: two are broken and the others
    // have no file. The search must therefore come to an end, and it leads to the home screen and
    // not to the level map as a classic level does.
    world.WriteMap(1, "tile=one\n[0,1]\n");
    world.WriteMap(2, "tile=two\n[0,1,0,0]\n");
    ASSERT_TRUE(world.StartLevel(1, true));
    EXPECT_TRUE(LevelState::Of(world.w).mapFailed);
    EXPECT_EQ(Session::Of(world.w).scene, Scene::HOME);
    EXPECT_EQ(world.gm->notice, "No map of the endless mode could be loaded.");
}

TEST_F(LoaderTest, TheLoaderSlidesBetweenItsBoundsAndARestartKeepsOneSlide) {
    Start("[0,1,0,0,0,1,1]\n");
    float lo = 0, hi = 0;
    const double end = world.w.time() + 12;
    // The position is sampled in each frame, because the extremes are touched only briefly. Twelve
    // seconds leave room for several legs of about three seconds.
    while (world.w.time() < end) {
        world.app.RunFrames(1);
        lo = std::min(lo, world.loaderObj().position().x);
        hi = std::max(hi, world.loaderObj().position().x);
    }
    EXPECT_NEAR(lo, -0.5f, 0.01f);
    EXPECT_NEAR(hi, 0.5f, 0.01f);
    // Taken while one slide is running. If the restart left the old slide alive, the count after
    // Init would be higher by one.
    const size_t tweens = world.w.tweens().activeCount();
    loader.ResetData();
    loader.Init();
    world.app.RunFrames(1);
    EXPECT_EQ(world.w.tweens().activeCount(), tweens);
    world.Run(2.97f);  // the new slide's first leg, out-quad: flat near its end
    EXPECT_NEAR(world.loaderObj().position().x, -0.5f, 0.01f);
}

TEST_F(LoaderTest, EachLevelShowsOneOfTheSpaceBackgroundsScrollingDown) {
    Start("[0,1,0,0,0,1,1]\n");
    engine::GameObject* bg = loader.trnBg.get();
    ASSERT_NE(bg, nullptr);
    ASSERT_EQ(bg->childCount(), 3u);
    const std::string look = bg->GetChild(0)->GetComponent<engine::SpriteRenderer>()->sprite();
    EXPECT_TRUE(std::find(loader.matsBg.begin(), loader.matsBg.end(), look) != loader.matsBg.end());
    for (size_t i = 1; i < 3; ++i)
        EXPECT_EQ(bg->GetChild(i)->GetComponent<engine::SpriteRenderer>()->sprite(), look);
    const float before = bg->GetChild(0)->localPosition().y;
    // At every moment the pieces cover the field and the letterbox bars of a tall phone
    // (about 1.4 units above and below it) without a gap.
    for (int step = 0; step < 40; ++step) {
        // One long step among the short ones brings the total to 697.5 seconds, so a small error
        // that adds up with each wrap would show in the spacing.
        world.Run(step == 20 ? 600.f : 2.5f);  // and still ten minutes on
        std::vector<float> ys;
        for (size_t i = 0; i < 3; ++i) ys.push_back(bg->GetChild(i)->localPosition().y);
        // Sorted because the pieces trade places as they wrap, so child order says nothing about
        // which one is lowest.
        std::sort(ys.begin(), ys.end());
        // A piece is 12.8 units tall, so its edges lie 6.4 from its centre. The lowest edge must
        // reach -8 and the highest 8; neighbours exactly one height apart leave neither gap nor
        // overlap.
        EXPECT_LE(ys.front() - 6.4f, -8.f);
        EXPECT_GE(ys.back() + 6.4f, 8.f);
        for (size_t i = 1; i < ys.size(); ++i) EXPECT_NEAR(ys[i] - ys[i - 1], 12.8f, 1e-4f);
    }
    // The checks above would also pass for a background that stands still; this one shows that it
    // moves.
    EXPECT_NE(bg->GetChild(0)->localPosition().y, before);
}

}  // namespace
}  // namespace game
