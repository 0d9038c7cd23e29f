// The level map: which levels are open, the chosen level's pulse, the dashed
// path lit up to the first locked level, the looks of the buttons, the
// unlocking rule, scrolling, and the keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "LevelMapTestWorld.h"
#include "engine/core/TempDir.h"
#include "engine/core/TextResources.h"
#include "engine/core/TweenManager.h"
#include "engine/paths/WaypointPath.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "shell/Session.h"
#include "shell/SoundManager.h"

namespace game {
namespace {

// Opens the real level map on chosen saved values and checks buttons, path and focus against them.
// Most tests write "max" and "level" to the store first and then call OpenMap, because the map
// reads them when it shows; a later change needs a trip to HOME and back. DashAt turns a level
// number into a dash index, and ExpectLitUpTo checks the whole path against that index. Two
// further fixtures put their own campaign and map files in place before the game boots.
class LevelMapTest : public testing::LevelMapTestWorld {
  protected:
    // The first dash within reach of level n's button: where the lit part ends.
    size_t DashAt(int n) {
        // Button and dash are compared as world positions; the dashes run in path order, so the
        // first one in reach marks where the path arrives at the level.
        const engine::Vec3 b = Level(n).gameObject().position();
        const auto& dashes = lines().dashes();
        for (size_t i = 0; i < dashes.size(); ++i) {
            const engine::Vec3 p = lines().Place(i);
            if (std::hypot(p.x - b.x, p.y - b.y) < Lines::kReach) return i;
        }
        ADD_FAILURE() << "no dash reaches level " << n;
        // ADD_FAILURE does not stop the test, so a usable value is still returned: the count,
        // which means the whole path.
        return dashes.size();
    }
    // Dashes before `end` lit (all but the one just before it marching), the rest dim and still.
    void ExpectLitUpTo(size_t end) {
        // `end` itself is not lit. With end = 4, dashes 0 to 3 are lit, 0 to 2 must march, 3 may
        // do either, and from 4 on they are dim and still.
        const Lines& l = lines();
        for (size_t i = 0; i < l.dashes().size(); ++i) {
            EXPECT_EQ(l.IsLit(i), i < end) << "dash " << i;
            if (i >= end) {
                EXPECT_FALSE(l.IsMarching(i)) << "dash " << i;
            }
        }
        // Written as i + 1 < end because end is unsigned: end - 1 would wrap to a huge number when
        // end is 0.
        for (size_t i = 0; i + 1 < end; ++i) EXPECT_TRUE(l.IsMarching(i)) << "dash " << i;
    }
    // Any running tween on the button's object counts, so this is meant for buttons that are not
    // being animated for another reason.
    bool Pulsing(int n) { return w.tweens().IsTweening(&Level(n).gameObject()); }
};

TEST_F(LevelMapTest, AFirstStartOpensLevelOneOnlyAndLightsThePathToLevelTwo) {
    OpenMap();
    EXPECT_EQ(Saved(keys::Level), 1);
    EXPECT_EQ(Saved(keys::Max), 1);
    EXPECT_TRUE(Level(1).interactable());
    for (int n = 2; n <= 30; ++n) EXPECT_FALSE(Level(n).interactable()) << n;
    EXPECT_TRUE(Pulsing(1));
    EXPECT_FALSE(Pulsing(2));
    Frames(24);  // 0.4 s into the pulse
    EXPECT_GT(Level(1).gameObject().localScale().x, 1.05f);
    // The effect object is a single one, moved under the button of the chosen level.
    EXPECT_EQ(map().goEff->parent(), &Level(1).gameObject());
    EXPECT_EQ(Look(1).look(), LevelButton::Look::Chosen);
    EXPECT_EQ(Look(2).look(), LevelButton::Look::Locked);
    EXPECT_TRUE(Look(2).goLock->activeSelf());
    EXPECT_FALSE(Look(1).goLock->activeSelf());
    // With max at 1 the first locked level is 2, so the lit part ends at its button.
    ExpectLitUpTo(DashAt(2));
    // Makes sure that the lit part has some length; with DashAt(2) at 0 the check above would pass
    // without a single lit dash.
    EXPECT_GT(DashAt(2), 3u);
}

TEST_F(LevelMapTest, DashesStandAtEveryFourthPathPointTurnedAlongThePath) {
    OpenMap();
    const std::vector<engine::Vec3>& points = lines().pathData->SampledPoints();
    const auto& dashes = lines().dashes();
    // A dash needs the point after its own for its direction, so the last usable index is size -
    // 2. With 10 points and a step of 4 that gives 8 / 4 + 1 = 3 dashes, at points 0, 4 and 8.
    ASSERT_EQ(dashes.size(), (points.size() - 2) / Lines::kStep + 1);
    // Every seventh dash is enough of a sample along the path's bends.
    for (size_t i = 0; i < dashes.size(); i += 7) {
        const size_t k = i * Lines::kStep;
        EXPECT_EQ(dashes[i]->name(), "line " + std::to_string(k));
        EXPECT_NEAR(dashes[i]->localRotation(),
                    Lines::GetAngle({points[k].x, points[k].y}, {points[k + 1].x, points[k + 1].y}), 1e-3);
    }
    // A dash that does not march stands on its point.
    const size_t still = dashes.size() - 1;
    // Path points are in world units and a dash's local position is in canvas pixels, hence the
    // factor.
    EXPECT_NEAR(dashes[still]->localPosition().x, points[still * Lines::kStep].x * Lines::kPixelsPerUnit,
                1e-2);
    EXPECT_NEAR(dashes[still]->localPosition().y, points[still * Lines::kStep].y * Lines::kPixelsPerUnit,
                1e-2);
    // Lit dashes march to the place of the next one in 0.8 s, over and over.
    const engine::Vec3 from{points[0].x * Lines::kPixelsPerUnit, points[0].y * Lines::kPixelsPerUnit, 0};
    const engine::Vec3 to = dashes[1]->localPosition();
    // OpenMap has already run one frame, so 23 more make 24, which is 0.4 s or half of the 0.8 s
    // march.
    Frames(23);  // 0.4 s after the first frame of the map
    const engine::Vec3 now = dashes[0]->localPosition();
    // Projects the dash onto the line from its start to the next place: the dot product over the
    // squared length. Halfway along a 10 pixel gap this is 5 * 10 / 100 = 0.5.
    const float share = ((now.x - from.x) * (to.x - from.x) + (now.y - from.y) * (to.y - from.y)) /
                        ((to.x - from.x) * (to.x - from.x) + (to.y - from.y) * (to.y - from.y));
    EXPECT_NEAR(share, 0.5f, 0.05f);
}

// The angle is the turn from straight up, counter-clockwise positive: a step to the right gives
// -90, one to the left 90, and the diagonal up and right -45. No world is needed, as GetAngle is
// static.
TEST(LinesAngle, TurnsADashsUpAxisAlongTheWay) {
    struct Case {
        engine::Vec2 to;
        float degrees;
    };
    for (const Case c :
         {Case{{0, 1}, 0}, Case{{1, 0}, -90}, Case{{-1, 0}, 90}, Case{{0, -1}, -180}, Case{{1, 1}, -45}}) {
        // Starts at (2, 3) and not at the origin, so a result that used the end point alone
        // instead of the difference would fail.
        EXPECT_NEAR(Lines::GetAngle({2, 3}, {2 + c.to.x, 3 + c.to.y}), c.degrees, 1e-3)
            << c.to.x << "," << c.to.y;
    }
}

TEST_F(LevelMapTest, AnUnlockLightsThePathOnTheNextShowing) {
    OpenMap();
    // The dash where the lit part ended before the unlock; further down it has to have joined the
    // marching ones.
    const size_t first = DashAt(2);
    store->SetInt("max", 2);
    // The store has changed but the map has not been shown again, so the path keeps its old state.
    EXPECT_FALSE(lines().IsLit(first + 1)) << "not before the map shows again";
    gm().ChangeState(Scene::HOME);
    OpenMap();
    EXPECT_TRUE(Level(2).interactable());
    EXPECT_FALSE(Level(3).interactable());
    ExpectLitUpTo(DashAt(3));
    EXPECT_TRUE(lines().IsMarching(first)) << "the dash that stood at level 2 goes on with the others";
    // Opening it again with nothing new changes nothing.
    gm().ChangeState(Scene::HOME);
    OpenMap();
    ExpectLitUpTo(DashAt(3));
}

TEST_F(LevelMapTest, AMaxBeyondTheLastButtonOpensAndLightsEverything) {
    // One more than the number of levels, which is what completing the last one writes. No level
    // is locked then, so the path has no end short of its last dash.
    store->SetInt("max", 31);
    OpenMap();
    for (int n = 1; n <= 30; ++n) EXPECT_TRUE(Level(n).interactable()) << n;
    ExpectLitUpTo(lines().dashes().size());
    store->SetInt("max", 99);
    gm().ChangeState(Scene::HOME);
    OpenMap();
    ExpectLitUpTo(lines().dashes().size());
}

TEST_F(LevelMapTest, SetNextLevelRaisesMaxToTheLevelAfterAndNeverLowersIt) {
    struct Case {
        int32_t level, max, expect;
    };
    // The result is the larger of max and level + 1: replaying level 3 with max 7 compares 4 with
    // 7 and keeps 7, while finishing level 7 raises it to 8.
    for (const Case c : {Case{1, 1, 2}, Case{3, 7, 7}, Case{6, 7, 7}, Case{7, 7, 8}, Case{30, 30, 31}}) {
        store->SetInt("max", c.max);
        gm().level = c.level;
        map().SetNextLevel();
        EXPECT_EQ(Saved(keys::Max), c.expect) << c.level << " of " << c.max;
    }
}

TEST_F(LevelMapTest, APressOnAnOpenLevelChoosesItOpensTheShopAndEndsItsPulse) {
    store->SetInt("max", 5);
    store->SetInt("level", 4);
    for (int i = 0; i < 5; ++i) {  // one action per button however often the map shows
        gm().ChangeState(Scene::HOME);
        OpenMap();
    }
    // If each showing added its action again, a button would have five or more by now and one
    // press would run them all.
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(Level(n).listenerCount(), 1u) << n;
    EXPECT_TRUE(Pulsing(4));
    Tap(Level(4));
    EXPECT_TRUE(Shown(shop()));
    EXPECT_EQ(gm().level, 4);
    EXPECT_EQ(Saved(keys::Level), 4);
    EXPECT_FALSE(Pulsing(4));
    // A pulse stopped halfway must not leave the button enlarged, so the scale has to be back at
    // exactly 1.
    EXPECT_FLOAT_EQ(Level(4).gameObject().localScale().x, 1);
    EXPECT_EQ(Session::Of(w).scene, Scene::SELECTLEVEL) << "the level starts from the shop";

    // The shop closes when the map shows again, and the pulse moves with the choice.
    PressKey(engine::Key::Escape);
    // Opens the shop again with the new choice, so that it is still open when the scene changes
    // and the map has something to close.
    Tap(Level(2));
    gm().ChangeState(Scene::HOME);
    OpenMap();
    EXPECT_FALSE(Shown(shop()));
    EXPECT_TRUE(Pulsing(2));
    EXPECT_FALSE(Pulsing(4));
    EXPECT_EQ(Look(2).look(), LevelButton::Look::Chosen);
    EXPECT_EQ(Look(4).look(), LevelButton::Look::Open);
}

TEST_F(LevelMapTest, ALockedLevelShakesWithAKnockAndOpensNothing) {
    OpenMap();
    engine::GameObject& locked = Level(3).gameObject();
    // The resting place is noted before the press, as the shake moves the button itself.
    const float rest = locked.localPosition().x;
    engine::Input& in = *engine::Input::Get(w);
    const engine::Vec2 at = engine::RectTransform::Of(locked).CanvasRect().center();
    // The press is fed by hand, without the wait that TapAt adds after the release, so the frames
    // that follow fall inside the shake.
    in.FeedPointer(1, engine::TouchPhase::Began, at);
    Frames(1);
    in.FeedPointer(1, engine::TouchPhase::Ended, at);
    float farthest = 0;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        // Keeps the largest distance over several frames, because a shaking button also passes
        // through its resting place.
        farthest = std::max(farthest, std::fabs(locked.localPosition().x - rest));
    }
    EXPECT_TRUE(Look(3).shaking());
    EXPECT_GT(farthest, LevelButton::kShakePixels / 2) << "a shake a player sees";
    EXPECT_TRUE(Look(3).goLockedNote->activeInHierarchy()) << "LOCKED shows under it";
    // The knock is recognised by the clip loaded in slot 4 of the sound effects.
    const engine::AudioSource* knock = SoundManager::Instance(w).SoundEffects[4];
    ASSERT_NE(knock, nullptr);
    ASSERT_TRUE(knock->clip());
    EXPECT_EQ(knock->clip()->Name(), "locked");
    // The length of the shake in frames at 60 a second, with four to spare.
    Frames(static_cast<int>(LevelButton::kShakeSeconds * 60) + 4);
    EXPECT_FALSE(Look(3).shaking());
    EXPECT_FALSE(Look(3).goLockedNote->activeSelf());
    EXPECT_FLOAT_EQ(locked.localPosition().x, rest) << "it comes to rest where it stood";
    EXPECT_FALSE(Shown(shop()));
    // A press on a locked level must not change the saved choice either.
    EXPECT_EQ(Saved(keys::Level), 1);
}

TEST_F(LevelMapTest, CompletedLevelsShowTheirBestScore) {
    store->SetInt("max", 3);
    store->SetInt("best1", 1234);
    // With max at 3 levels 1 and 2 are completed, so a test for a score above zero would wrongly
    // hide the mark on level 2.
    store->SetInt("best2", 0);
    OpenMap();
    EXPECT_TRUE(Look(1).goBest->activeSelf());
    EXPECT_EQ(Look(1).txtBest->text(), "BEST 1234");
    EXPECT_TRUE(Look(2).goBest->activeSelf()) << "a score of 0 is still a completed level";
    EXPECT_EQ(Look(2).txtBest->text(), "BEST 0");
    // Level 3 is open but not yet completed, so it has no score to show.
    EXPECT_FALSE(Look(3).goBest->activeSelf());
}

// The map files 1, 2 and 5 only, Map1 ending with a boss; the campaign plays Map1 again as
// level 3 and lists levels up to 7.
class LevelMapBosses : public testing::LevelMapTestWorld {
  protected:
    testing_support::TempDir dir;
    void SetUp() override {
        std::string campaign =
            R"({"levels": [{"map": "Maps/Map1"}, {"map": "Maps/Map2"}, {"map": "Maps/Map1"})";
        // Adds levels 4 to 7, each naming a map of its own number. Of these only Map5 gets a file
        // below; 4, 6 and 7 stay missing on purpose.
        for (int n = 4; n <= 7; ++n) campaign += R"(, {"map": "Maps/Map)" + std::to_string(n) + "\"}";
        dir.Write("campaign.json", campaign + "]}");
        // The "boss=2" line is what sets this map apart from Map2.
        dir.Write("Maps/Map1.txt", "type=0\n[0,1,0,0,0,1,1]\n;\nboss=2\n");
        dir.Write("Maps/Map2.txt", "type=0\n[0,1,0,0,0,1,1]\n;\n");
        dir.Write("Maps/Map5.txt", "type=0\n[0,1,0,0,0,1,1]\n");
        // Installed before the base SetUp, so that the game boots with these files and not the
        // shipped ones.
        w.SetService(std::make_shared<engine::TextResources>(dir.path()));
        LevelMapTestWorld::SetUp();
    }
};

TEST_F(LevelMapBosses, BossMarksComeFromEachMapsOwnBossLine) {
    OpenMap();
    EXPECT_TRUE(Look(1).boss());
    EXPECT_TRUE(Look(1).goBoss->activeSelf());
    EXPECT_FALSE(Look(2).boss());
    EXPECT_TRUE(Look(3).boss()) << "level 3 plays Map1";
    // Map5 exists and has no boss line, so a rule such as "every fifth level" would show up here.
    EXPECT_FALSE(Look(5).boss()) << "not from the level's number";
    // Map7 is listed but has no file; the map screen still opens and simply shows no mark.
    EXPECT_FALSE(Look(7).boss()) << "a missing map has no boss";
}

// A campaign of three levels, the third standing further up the path than the shipped one's.
class LevelMapCampaign : public LevelMapTest {
  protected:
    testing_support::TempDir dir;
    void SetUp() override {
        // Three levels are enough to show that the number of buttons and their places come from
        // this file. All of them share one map, since the maps' contents do not matter here.
        dir.Write("campaign.json", R"({"levels": [
            {"map": "Maps/Map1", "point": [-1.72, 1.7]},
            {"map": "Maps/Map1", "point": [-0.26, 3.06], "title": "Second"},
            {"map": "Maps/Map1", "point": [0.31, 8.5]}]})");
        dir.Write("Maps/Map1.txt", "type=0\n[0,1,0,0,0,1,1]\n");
        w.SetService(std::make_shared<engine::TextResources>(dir.path()));
        LevelMapTest::SetUp();
    }
};

TEST_F(LevelMapCampaign, TheButtonsAreTheCampaignsLevelsOnTheirPoints) {
    OpenMap();
    EXPECT_EQ(map().LevelCount(), 3);
    // A number past the last level gives null, so callers have to check before using the button.
    EXPECT_EQ(map().ButtonOf(4), nullptr);
    const engine::Vec3 at = Level(3).gameObject().localPosition();
    EXPECT_NEAR(at.x, 0.31f * Lines::kPixelsPerUnit, 1e-3);
    EXPECT_NEAR(at.y, 8.5f * Lines::kPixelsPerUnit, 1e-3);

    // Completing the last level writes one above it, and that opens every button.
    store->SetInt("max", 3);
    gm().level = 3;
    map().SetNextLevel();
    // The saved value goes to 4 in a campaign of three: it means "all completed" and has no button
    // of its own.
    EXPECT_EQ(Saved(keys::Max), 4);
    gm().ChangeState(Scene::HOME);
    OpenMap();
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(Level(n).interactable()) << n;
    ExpectLitUpTo(lines().dashes().size());
}

TEST_F(LevelMapTest, TheShippedCampaignHasThirtyLevelsOnTheLevelMapsPath) {
    OpenMap();
    EXPECT_EQ(map().LevelCount(), 30);
    const engine::WaypointPath* path = lines().pathData;
    ASSERT_NE(path, nullptr);
    for (int n = 1; n <= 30; ++n) {
        const engine::Vec3 b = Level(n).gameObject().localPosition();
        // Levels count from 1 and control points from 0, so level n stands on point n - 1.
        const engine::Vec3 p = path->ControlPoints()[static_cast<size_t>(n - 1)];
        EXPECT_NEAR(b.x, p.x * Lines::kPixelsPerUnit, 1e-2) << n;
        EXPECT_NEAR(b.y, p.y * Lines::kPixelsPerUnit, 1e-2) << n;
    }
}

TEST_F(LevelMapTest, TheMapOpensOnTheChosenLevelAndScrollsByWheelAndDrag) {
    store->SetInt("max", 25);
    store->SetInt("level", 20);
    OpenMap();
    engine::ScrollView& view = *map().scroll;
    const engine::Rect shown = engine::RectTransform::Of(view.gameObject()).CanvasRect();
    // Goes by the button's centre. The first 150 pixels of the view do not count as in view, so a
    // level just inside that edge is not enough.
    auto inView = [&](int n) {
        const engine::Vec2 c = engine::RectTransform::Of(Level(n).gameObject()).CanvasRect().center();
        return c.y > shown.y + 150 && c.y < shown.yMax();
    };
    EXPECT_TRUE(inView(20));
    EXPECT_FALSE(inView(1));

    engine::Input& in = *engine::Input::Get(w);
    const float at = view.contentPosition().y;
    // Brings the pointer over the map first, so that the wheel has something under it to scroll.
    in.FeedPointer(engine::Input::kMouseId, engine::TouchPhase::Moved, {360, 700});
    in.FeedWheel(-2);
    Frames(1);
    // A wheel value of -2 raises the content position by two steps, so the two have opposite
    // signs.
    EXPECT_NEAR(view.contentPosition().y, at + 2 * view.wheelStep, 1e-2) << "wheel down: the map goes up";

    // A drag over a button scrolls instead of choosing it.
    const engine::Vec2 from = engine::RectTransform::Of(Level(19).gameObject()).CanvasRect().center();
    const float before = view.contentPosition().y;
    in.FeedPointer(2, engine::TouchPhase::Began, from);
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
        // Five moves of 40 pixels, one per frame, make a drag of 200 in all.
        in.FeedPointer(2, engine::TouchPhase::Moved, {from.x, from.y + 40.f * static_cast<float>(i)});
        Frames(1);
    }
    in.FeedPointer(2, engine::TouchPhase::Ended, {from.x, from.y + 200});
    Frames(20);
    // Asks for 150 of the 200 pixels, which leaves room for the part of the drag spent before
    // scrolling begins. Canvas y and content y run opposite ways, so the value falls.
    EXPECT_LT(view.contentPosition().y, before - 150);
    // Level 19 is open with max at 25, so it is the drag and not a lock that kept the shop closed.
    EXPECT_FALSE(Shown(shop()));
}

TEST_F(LevelMapTest, ArrowsMoveAFocusOverOpenLevelsEnterChoosesEscGoesHome) {
    store->SetInt("max", 3);
    store->SetInt("level", 2);
    OpenMap();
    engine::FocusNavigator& keys = *map().keys;
    PressKey(engine::Key::Up);  // shows the focus, on the chosen level
    ASSERT_TRUE(keys.ringShown());
    // The first arrow press just shows the ring where the choice is; it does not move yet.
    EXPECT_EQ(keys.focused(), &Level(2));
    PressKey(engine::Key::Up);
    EXPECT_EQ(keys.focused(), &Level(3));
    PressKey(engine::Key::Up);
    EXPECT_EQ(keys.focused(), &Level(3)) << "level 4 is locked";
    // Two steps down from level 3, past 2 to 1.
    PressKey(engine::Key::Down);
    PressKey(engine::Key::Down);
    EXPECT_EQ(keys.focused(), &Level(1));
    EXPECT_EQ(Saved(keys::Level), 2) << "the focus is not the chosen level";

    PressKey(engine::Key::Enter);
    ASSERT_TRUE(Shown(shop()));
    // Enter is what turns the focused level into the chosen one, in the game and in the store.
    EXPECT_EQ(gm().level, 1);
    EXPECT_EQ(Saved(keys::Level), 1);
    PressKey(engine::Key::Escape);
    EXPECT_FALSE(Shown(shop())) << "Esc closes the shop first";
    EXPECT_EQ(Session::Of(w).scene, Scene::SELECTLEVEL);
    Frames(2);
    // With the shop gone, the same key now belongs to the map and leads home.
    PressKey(engine::Key::Escape);
    EXPECT_EQ(Session::Of(w).scene, Scene::HOME);
}

TEST_F(LevelMapTest, TheFocusScrollsTheMapAlong) {
    // Opens every level, so that no lock stops the focus on its way up.
    store->SetInt("max", 31);
    store->SetInt("level", 1);
    OpenMap();
    engine::ScrollView& view = *map().scroll;
    const float bottom = view.contentPosition().y;
    // The first press shows the ring on level 1, which leaves eleven to move it, far enough that
    // the map has to follow.
    for (int i = 0; i < 12; ++i) PressKey(engine::Key::Up);
    engine::Button* focus = map().keys->focused();
    ASSERT_NE(focus, nullptr);
    EXPECT_NE(focus, &Level(1));
    EXPECT_LT(view.contentPosition().y, bottom) << "the map scrolled up with the focus";
    const engine::Rect shown = engine::RectTransform::Of(view.gameObject()).CanvasRect();
    const engine::Rect b = engine::RectTransform::Of(focus->gameObject()).CanvasRect();
    // Here the whole button has to be inside the view and clear of its first 150 pixels, not just
    // its centre.
    EXPECT_GT(b.y, shown.y + 150);
    EXPECT_LT(b.yMax(), shown.yMax());
}

}  // namespace
}  // namespace game
