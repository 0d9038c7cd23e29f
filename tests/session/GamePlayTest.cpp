// The play field's services: zone markers reused and cloned, their blinking
// and the wave banner waiting for the loading screen, and the clean-up after
// a boss.

#include <gtest/gtest.h>

#include <vector>

#include "level/LevelState.h"
#include "level/LevelTestWorld.h"
#include "shell/Translations.h"

namespace game {
namespace {

using engine::Vec3;
using testing_level::LevelWorld;

// Checks the play field through its setters: zone markers and wave banner first, then the clean-up
// of shots and items. Blinking and the banner's 3 s begin only once the loading screen has gone,
// so a test either starts the level fully with StartLevel or stops at the scene change to look at
// the time before. Markers, shots and items are children that get switched off and used again,
// which is why the tests check child counts and order as well as what is visible.
class PlayFieldTest : public ::testing::Test {
  protected:
    LevelWorld world;
    // A reference into world, which therefore has to be declared first.
    GamePlay& field = *world.parts.gamePlay;

    void Start() {
        world.WriteMap(1, "[0,1,0,0,0,1,1]\n");
        ASSERT_TRUE(world.StartLevel(1));
    }
    engine::Image* Marker(engine::GameObject& parent, size_t i) {
        return parent.GetChild(i)->GetComponent<engine::Image>();
    }
};

TEST_F(PlayFieldTest, MarkersAreReusedInOrderAndClonedWhenMoreAreNeeded) {
    Start();
    engine::GameObject& safe = *field.trnsSafe.get();
    // Stands for a marker already there: it must become child 0 of the next set, with only the
    // missing two cloned.
    engine::GameObject* first = world.w.Instantiate(field.imgSafe, &safe);
    ASSERT_EQ(safe.childCount(), 1u);

    const std::vector<Vec3> three{{1, 2, 0}, {-2, 0.5f, 0}, {0, -3, 0}};
    field.SetSafe(three);
    ASSERT_EQ(safe.childCount(), 3u);
    EXPECT_EQ(safe.GetChild(0), first);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(safe.GetChild(i)->position().x, three[i].x, 1e-4f);
        EXPECT_NEAR(safe.GetChild(i)->position().y, three[i].y, 1e-4f);
        EXPECT_EQ(safe.GetChild(i)->localScale(), Vec3(1, 1, 1));
        EXPECT_TRUE(Marker(safe, i)->enabled());
        EXPECT_EQ(Marker(safe, i)->sprite(), "marker_safe");
    }
    // Blinking takes ten phases of 0.3 s, 3 s in all, so 3.1 s is just past its end.
    world.Run(3.1f);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Marker(safe, i)->enabled());

    const std::vector<Vec3> two{{0, 1, 0}, {0, 2, 0}};
    // Two places for three markers: the third stays as a child but is not shown.
    field.SetSafe(two);
    ASSERT_EQ(safe.childCount(), 3u);
    EXPECT_TRUE(Marker(safe, 0)->enabled());
    EXPECT_TRUE(Marker(safe, 1)->enabled());
    EXPECT_FALSE(Marker(safe, 2)->enabled());
    EXPECT_NEAR(safe.GetChild(1)->position().y, 2, 1e-4f);

    // Danger markers have a parent of their own, so the safe ones are not taken over for them.
    field.SetUnSafe(two);
    ASSERT_EQ(field.trnsUnSafe->childCount(), 2u);
    EXPECT_EQ(Marker(*field.trnsUnSafe.get(), 0)->sprite(), "marker_danger");
}

TEST_F(PlayFieldTest, MarkersBlinkFiveTimesOnlyOnceTheLoadingScreenIsGone) {
    world.WriteMap(1, "[0,1,0,0,0,1,1]\n");
    world.gm->ChangeState(Scene::GAMEPLAY);
    const std::vector<Vec3> one{{1, 1, 0}};
    field.SetUnSafe(one);
    engine::Image* marker = Marker(*field.trnsUnSafe.get(), 0);
    // While loading, the marker must stay on without a break; a blink begun too early would turn
    // up as a frame with it off.
    for (int i = 0; i < 100; ++i) {
        world.app.RunFrames(1);
        ASSERT_TRUE(marker->enabled()) << i;
    }
    ASSERT_TRUE(world.app.RunUntil([&] { return !world.loadingShown(); }, 30));
    // Half a phase, so the samples fall at 0.15, 0.45, 0.75 s and so on, in the middle of each
    // phase and away from its edges. Even samples find the marker on and odd ones off, which makes
    // five blinks; the last look, at 3.15 s, finds it off for good.
    world.Run(0.15f);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(marker->enabled(), i % 2 == 0) << i;
        world.Run(0.3f);
    }
    EXPECT_FALSE(marker->enabled());
}

TEST_F(PlayFieldTest, TheBannerShowsTheWaveInUpperCaseForThreeSecondsAfterLoading) {
    world.WriteMap(1, "[0,1,0,0,0,1,1]\n");
    world.gm->ChangeState(Scene::GAMEPLAY);
    // The total in "2/5"; the 2 comes from the call below.
    LevelState::Of(world.w).countWave = 5;
    field.SetInfoWave("Boss time", 2);
    EXPECT_EQ(field.txtInfo->text(), "WAVE 2/5:");
    EXPECT_EQ(field.txtWave->text(), "BOSS TIME");
    EXPECT_TRUE(field.txtInfo->enabled());
    EXPECT_TRUE(field.imgBanner->enabled());
    world.app.RunFrames(200);  // still loading: the 3 s have not begun
    EXPECT_EQ(field.txtWave->text(), "BOSS TIME");
    // The level's own first wave replaces the banner when the loading screen is gone.
    ASSERT_TRUE(world.app.RunUntil([&] { return !world.loadingShown(); }, 30));
    field.SetInfoWave("again", 1);
    // 2.9 s and then 0.2 s more bracket the 3 s, counted from the call just made.
    world.Run(2.9f);
    EXPECT_EQ(field.txtWave->text(), "AGAIN");
    world.Run(0.2f);
    EXPECT_EQ(field.txtInfo->text(), "");
    EXPECT_EQ(field.txtWave->text(), "");
    EXPECT_FALSE(field.imgBanner->enabled());
}

TEST_F(PlayFieldTest, TheBannerSpeaksTheLanguageAndKeepsAPacksOwnTitle) {
    world.WriteMap(1, "[0,1,0,0,0,1,1]\n");
    world.gm->ChangeState(Scene::GAMEPLAY);
    LevelState::Of(world.w).countWave = 5;
    ASSERT_TRUE(SwitchLanguage(world.w, "fr"));
    // The caller passes the title in English; the banner shows its translation in upper case, here
    // Pondeuses as PONDEUSES.
    field.SetInfoWave("Egg Layers", 2);
    EXPECT_EQ(field.txtInfo->text(), "VAGUE 2/5 :");
    EXPECT_EQ(field.txtWave->text(), "PONDEUSES");
    field.SetInfoWave("Boss: Mother Hen", 5);
    EXPECT_EQ(field.txtWave->text(), "BOSS : MÈRE POULE") << "accents in upper case";
    field.SetInfoWave("Chez moi", 3);
    EXPECT_EQ(field.txtWave->text(), "CHEZ MOI") << "a title no language file has stays as written";
}

TEST(Banner, InEndlessModeTheRibbonCarriesTheTitleAndNeverTheCounter) {
    LevelWorld world;
    // The line above the block gives the wave its title; its key is spelled tile.
    world.WriteMap(1, "tile=first\n[0,1,0,0,0,1,1]\n");
    ASSERT_TRUE(world.StartLevel(1, /*endless=*/true));
    GamePlay& field = *world.parts.gamePlay;
    // In endless mode the title takes the place where the counter otherwise stands, and txtWave
    // stays empty.
    EXPECT_EQ(field.txtInfo->text(), "FIRST");
    EXPECT_EQ(field.txtWave->text(), "");
    EXPECT_TRUE(field.imgBanner->enabled());
    field.SetInfoWave("", 2);  // a wave without a title: no empty ribbon
    EXPECT_EQ(field.txtInfo->text(), "");
    EXPECT_FALSE(field.imgBanner->enabled());
}

TEST_F(PlayFieldTest, AfterABossOnlyRewardsStayOnTheField) {
    Start();
    // The wave is the last one, 1 of 1, and idBoss is 0; this sets up the boss wave, outside which
    // boss bullets are left alone.
    LevelState::Of(world.w).countWave = 1;
    LevelState::Of(world.w).currentWave = 1;
    LevelState::Of(world.w).idBoss = 0;
    engine::GameObject* pool = world.w.CreateObject("ShotPool");
    for (int i = 0; i < 3; ++i) world.w.CreateObject("BossBullet", pool);
    field.shotPool = pool;
    std::vector<testing_level::StandInItem*> items;
    // One item of each kind from 0 to Burger, in order, so an item's index is its kind, as the Egg
    // lookup below needs. A kind added after Burger would need a new upper bound.
    for (int k = 0; k <= static_cast<int>(TypeItem::Burger); ++k)
        items.push_back(world.spawner->Make(static_cast<TypeItem>(k)));
    items[static_cast<size_t>(TypeItem::Egg)]->gameObject().SetActive(false);  // idle ones are collected too

    field.DisableItemEnemy();

    for (size_t i = 0; i < pool->childCount(); ++i) EXPECT_FALSE(pool->GetChild(i)->activeSelf());
    for (auto* item : items) {
        const TypeItem t = item->typeItem;
        SCOPED_TRACE(static_cast<int>(t));
        // Six kinds are rewards and stay; an item of another kind is switched off.
        const bool kept = t == TypeItem::BonusBullet || t == TypeItem::Drumstick || t == TypeItem::Gold ||
                          t == TypeItem::Silver || t == TypeItem::Roast1 || t == TypeItem::Roast2;
        EXPECT_EQ(item->gameObject().activeSelf(), kept);
    }
    // The hidden ones are the next the item pool hands out: none is made, no child moves.
    engine::GameObject& root = world.spawner->gameObject();
    const size_t children = root.childCount();
    // Five eggs are asked for, though only one of the items began as an egg: an idle item is
    // reused whatever its former kind.
    for (int i = 0; i < 5; ++i) {
        testing_level::StandInItem* again = world.spawner->Make(TypeItem::Egg);
        EXPECT_NE(std::find(items.begin(), items.end(), again), items.end());
    }
    EXPECT_EQ(root.childCount(), children);
    // The order of the children must hold too, so reuse may not take an item out and add it again
    // at the end.
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(root.GetChild(i), &items[i]->gameObject());
}

TEST_F(PlayFieldTest, OutsideTheBossWaveBossBulletsAreLeftAlone) {
    Start();
    engine::GameObject* pool = world.w.CreateObject("ShotPool");
    engine::GameObject* bullet = world.w.CreateObject("BossBullet", pool);
    field.shotPool = pool;
    // Makes sure of the premise; otherwise the bullet could survive for another reason than the
    // wave.
    ASSERT_FALSE(LevelState::Of(world.w).isWaveBoss());
    field.DisableItemEnemy();
    EXPECT_TRUE(bullet->activeSelf());
}

}  // namespace
}  // namespace game
