// The loading screen: its tip line, its bar, and the level start at its end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/LevelState.h"
#include "level/LevelTestWorld.h"
#include "shell/Session.h"
#include "shell/Translations.h"

namespace game {
namespace {

using testing_level::LevelWorld;

// The picker is told how many usable lines there are and returns the index of one. Blank lines are
// dropped before counting, so the second text offers 2 lines and pick 1 gives SECOND TIP.
TEST(TipText, OneTrimmedUpperCaseLineAfterThePrefix) {
    struct Case {
        const char* tut;
        int pick;
        const char* expect;
        int choices;  // lines offered to the pick; 0: no pick at all
    };
    const Case cases[] = {
        {"  dodge the eggs  ", 0, "Tips: DODGE THE EGGS", 1},
        {"\r\nfirst tip\r\n\r\n   \n\tsecond tip\n", 1, "Tips: SECOND TIP", 2},
        {"\r\nfirst tip\r\n\r\n   \n\tsecond tip\n", 0, "Tips: FIRST TIP", 2},
        {"", 0, "Tips:", 0},
        {" \n\r\n ", 0, "Tips:", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tut);
        // Stays 0 unless the picker runs, so the two blank texts prove that it is not called when
        // there is nothing to choose from.
        int offered = 0;
        EXPECT_EQ(LoadingManager::TipText(c.tut,
                                          [&](int n) {
                                              offered = n;
                                              return c.pick;
                                          }),
                  c.expect);
        EXPECT_EQ(offered, c.choices);
    }
}

// The tag is stripped along with the spaces after it, and lines for the other device are dropped
// before the pick. On touch the choices are the "touch:" line and the untagged one, on desktop the
// "desktop:" line and the untagged one.
TEST(TipText, ATaggedLineShowsOnlyOnItsDevice) {
    const char* tut = "touch: lift your finger\ndesktop:  let go of the mouse\nanywhere\n";
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch);
        std::vector<std::string> shown;
        // Asking for index 0 and then 1 shows both lines a device is offered, in file order.
        for (int i = 0; i < 2; ++i)
            shown.push_back(LoadingManager::TipText(
                tut, [i](int) { return i; }, touch));
        EXPECT_EQ(shown[0], touch ? "Tips: LIFT YOUR FINGER" : "Tips: LET GO OF THE MOUSE");
        EXPECT_EQ(shown[1], "Tips: ANYWHERE");
    }
    // Without the third argument a "touch:" line is left out, so nothing remains and the bare
    // prefix is shown.
    EXPECT_EQ(LoadingManager::TipText("touch: only here", [](int) { return 0; }), "Tips:");
}

TEST(LoadingScreen, ShowsARandomTipFromTut) {
    LevelWorld world;
    // A single tip makes the random choice certain.
    world.WriteTips("only tip\n");
    world.WriteMap(1, "[0,1,0,0,0,1,1]\n");
    world.gm->ChangeState(Scene::GAMEPLAY);
    // No frame has run yet: the screen and its tip are already set when ChangeState returns.
    EXPECT_TRUE(world.loadingShown());
    EXPECT_EQ(world.parts.loading->txtTips->text(), "Tips: ONLY TIP");
}

// In another language the tips are its own when it has them, else English's, under its prefix.
TEST(LoadingScreen, ShowsTheTipInTheLanguage) {
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "French tips" : "none in French");
        LevelWorld world;
        world.WriteTips("only tip\n");
        if (own) world.dir.Write("lang/fr/Tut.txt", "un œuf suffit\n");
        world.WriteMap(1, "[0,1,0,0,0,1,1]\n");
        // The switch comes before the scene change because the tip is filled in on entering
        // GAMEPLAY.
        ASSERT_TRUE(SwitchLanguage(world.w, "fr"));
        world.gm->ChangeState(Scene::GAMEPLAY);
        // The prefix follows the language even when the tips fall back to English. The œ turning
        // into Œ shows that upper-casing reaches beyond ASCII.
        EXPECT_EQ(world.parts.loading->txtTips->text(), own ? "Astuce : UN ŒUF SUFFIT" : "Astuce : ONLY TIP");
    }
}

TEST(LoadingScreen, AMissingOrEmptyTutShowsThePrefixAndTheLevelStillStarts) {
    // The null pointer stands for no file at all, "" for an empty one. The cast is needed because
    // a braced list in a range-for must have elements of one type.
    for (const char* tut : {static_cast<const char*>(nullptr), "", "\n \n"}) {
        SCOPED_TRACE(tut ? tut : "missing");
        LevelWorld world;
        if (tut) world.WriteTips(tut);
        world.WriteMap(1, "[0,1,0,0,0,1,1]\n");
        ASSERT_TRUE(world.StartLevel(1));
        EXPECT_EQ(world.parts.loading->txtTips->text(), "Tips:");
        EXPECT_EQ(LevelState::Of(world.w).currentWave, 1);
        EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
    }
}

TEST(LoadingScreen, TheBarGrowsTwoUnitsAStepUpToItsFullWidthThenTheLevelStarts) {
    LevelWorld world;
    world.WriteMap(3, "[0,1,0,0,0,1,1]\n");
    LoadingManager& loading = *world.parts.loading;
    // An odd maximum with steps of two shows the clamp: 2, 4, 6, then 7 instead of 8.
    loading.maxDx = 7;
    engine::RectTransform& bar = *loading.imgProgress.get();
    // Only the width may change as the bar grows, so the height is kept here and compared after
    // each frame.
    const float height = bar.size().y;
    world.gm->level = 3;
    world.gm->ChangeState(Scene::GAMEPLAY);
    EXPECT_EQ(Session::Of(world.w).state, StateGame::LOADING);
    std::vector<float> widths;
    // The cap of 20 ends the loop if the level never starts, and the width comparison below then
    // fails instead of the test hanging.
    while (world.loadingShown() && widths.size() < 20) {
        world.app.RunFrames(1);
        widths.push_back(bar.size().x);
        EXPECT_EQ(bar.size().y, height);
    }
    EXPECT_EQ(widths, (std::vector<float>{2, 4, 6, 7}));  // the level starts with the full bar
    EXPECT_FALSE(world.loadingShown());
    EXPECT_FALSE(Session::Of(world.w).isDie);
    EXPECT_EQ(LevelState::Of(world.w).idMap, 3);
    EXPECT_EQ(LevelState::Of(world.w).currentWave, 1);
    EXPECT_EQ(Session::Of(world.w).state, StateGame::PLAY);
}

TEST(LoadingScreen, WithItsDefaultsTheLevelStartsAfter260Steps) {
    LevelWorld world;
    world.WriteMap(1, "[0,1,0,0,0,1,1]\n");
    world.gm->ChangeState(Scene::GAMEPLAY);
    int frames = 0;
    while (world.loadingShown() && frames < 1000) {
        world.app.RunFrames(1);
        ++frames;
    }
    // The bar moves 2 units a frame and the default maximum is 520, so 520 / 2 = 260 frames.
    EXPECT_EQ(frames, 260);
    EXPECT_EQ(world.parts.loading->value, 520);
}

TEST(LoadingScreen, BorrowsTheHomeScreensLogoAndStartsItsAnimation) {
    LevelWorld world;
    engine::GameObject* home = world.w.CreateObject("Home", world.canvas);
    engine::GameObject* logo = world.w.CreateObject("Logo", home);
    int animated = 0;
    // The logo begins under the home screen's object and must end up under the loading screen's,
    // so the test gives it a parent of its own first.
    world.parts.loading->trnLogo = logo;
    world.parts.loading->effLogo = [&] { ++animated; };
    world.WriteMap(1, "[0,1,0,0,0,1,1]\n");
    world.gm->ChangeState(Scene::GAMEPLAY);
    EXPECT_EQ(logo->parent(), &world.parts.loading->gameObject());
    // The effect runs once on entering the screen, before any frame is run.
    EXPECT_EQ(animated, 1);
    EXPECT_EQ(world.w.timeScale(), 1);
}

}  // namespace
}  // namespace game
