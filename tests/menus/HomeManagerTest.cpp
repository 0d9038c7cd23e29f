// The home screen of the real scene: the sweeping light, the rockets around
// the logo and the logo's trip to the loading screen, the purse and the
// buttons, and the notice clear of them.

#include "menus/HomeManager.h"

#include <cmath>
#include <vector>

#include "engine/paths/WaypointFollower.h"
#include "engine/paths/WaypointPaths.h"
#include "engine/render/Camera.h"
#include "engine/services/SystemServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Text.h"
#include "menus/PanelSetting.h"
#include "scene/BootedGame.h"
#include "shell/Session.h"

namespace game::testing {
namespace {

using engine::GameObject;

// Runs the booted game frame by frame and compares what the home screen shows with the constants,
// the rocket path and the session behind it. The small readers look up live objects on every call,
// and Until steps the world until a condition holds, so animations are timed in game seconds.
// Input goes through the tap and key helpers of BootedGame, while scene changes made in code go
// through gm().ChangeState. Several tests leave for SHOP and come back, because values changed
// behind the screen's back are picked up when it shows again.
class HomeManagerTest : public BootedGame {
  protected:
    GameObject* Home() { return Screen("HomeManager"); }
    HomeManager& home() { return *Home()->GetComponent<HomeManager>(); }
    float LightY() { return home().effButton->position().y; }
    // Game seconds until `done`, at most `limit`; -1 when it never happened.
    float Until(const std::function<bool()>& done, float limit) {
        // The clock is the world's own time, so the result does not depend on how fast the test
        // machine runs.
        const double t0 = w.time();
        while (w.time() - t0 < limit) {
            // Tested before a frame is run, so a condition that already holds returns 0; callers
            // therefore check for >= 0, not > 0.
            if (done()) return static_cast<float>(w.time() - t0);
            app.RunFrames(1);
        }
        return -1;
    }
    // The follower's distance along its path, and the path's length.
    static float Along(GameObject* rocket) {
        return rocket->GetComponent<engine::WaypointFollower>()->state().distance;
    }
    // Looks the path up by name and uses it at once, so the "rocket" path has to be registered by
    // then.
    float LapLength() { return w.GetService<engine::WaypointPaths>()->Find("rocket")->Length(); }
};

TEST_F(HomeManagerTest, TheLightSweepsDownOverTheButtonsEveryThreeSeconds) {
    // Wait for the start of a sweep: the light back at the top.
    ASSERT_GE(Until([&] { return LightY() == HomeManager::kSweepTop; }, 4), 0);
    // The 0.001 margin keeps rounding from counting as movement, and the 4 s limit is longer than
    // the whole 3 s cycle.
    const float leaves = Until([&] { return LightY() < HomeManager::kSweepTop - 0.001f; }, 4);
    EXPECT_NEAR(leaves, 1.0f, 0.05f) << "it waits 1 s at the top";
    // Until calls the condition once per frame, so the lambda can also record the lowest point. It
    // does so before testing for the top, since the light jumps straight from the bottom back up.
    float lowest = LightY();
    const float back = Until(
        [&] {
            lowest = std::min(lowest, LightY());
            return LightY() == HomeManager::kSweepTop;
        },
        4);
    EXPECT_NEAR(back, 2.0f, 0.05f) << "then runs down for 2 s and starts over";
    // The last frame before the jump has to be at the bottom, so the sweep is not cut short.
    EXPECT_NEAR(lowest, HomeManager::kSweepBottom, 0.01f);
    EXPECT_NEAR(home().effButton->position().x, 0, 1e-4f);
}

TEST_F(HomeManagerTest, TheRocketsCircleTheLogoOnTheRocketPathHalfALapApart) {
    GameObject* a = home().trnRocket.get();
    GameObject* b = home().trnRocket1.get();
    ASSERT_TRUE(a && b);
    // Being children of the logo is what carries the rockets along when the logo changes its
    // parent.
    ASSERT_TRUE(a->IsChildOf(home().trnLogo.get()));
    const engine::WaypointPath* path = w.GetService<engine::WaypointPaths>()->Find("rocket");
    ASSERT_NE(path, nullptr);
    // The lap arithmetic below makes sense on a closed path, where the distance starts again from
    // 0 after a full length.
    ASSERT_TRUE(path->closed());
    app.RunFor(0.7f);
    const float lap = path->Length();
    // Adding a lap before fmod keeps the gap positive when b has wrapped and a has not: with a lap
    // of 10, a at 7 and b at 2, it is 2 - 7 + 10 = 5, half a lap.
    const float gap = std::fmod(Along(b) - Along(a) + lap, lap);
    EXPECT_NEAR(gap, lap / 2, 0.01f);
    for (GameObject* r : {a, b}) {
        const auto& s = r->GetComponent<engine::WaypointFollower>()->state();
        const engine::Vec3 on = path->PointAtDistance(s.distance);
        EXPECT_NEAR(r->position().x, on.x, 1e-3f);
        EXPECT_NEAR(r->position().y, on.y, 1e-3f);
        // The rocket points up when unrotated, so a path running straight up, at 90 degrees, needs
        // a rotation of 0.
        EXPECT_NEAR(r->rotation(), s.AngleDegrees() - 90, 1e-2f) << "nose along the path";
    }
    // Around the logo: the path's middle is the logo's centre.
    engine::Vec3 mid{};
    for (const engine::Vec3& p : path->ControlPoints()) mid = mid + p;
    mid = mid * (1.f / static_cast<float>(path->ControlPoints().size()));
    EXPECT_NEAR(mid.x, home().trnLogo->position().x, 0.05f);
    EXPECT_NEAR(mid.y, home().trnLogo->position().y, 0.05f);
    const float before = Along(a);
    app.RunFor(0.5f);
    // Wrapped like the gap above, in case the rocket passes the path's start during this half
    // second.
    EXPECT_NEAR(std::fmod(Along(a) - before + lap, lap), HomeManager::kRocketSpeed * 0.5f, 0.05f);
}

TEST_F(HomeManagerTest, TheLoadingScreenBorrowsTheAnimatedLogoAndHomeTakesItBack) {
    GameObject* logo = home().trnLogo.get();
    // Noted before the logo leaves, to check later that it returns to the same place among its
    // siblings.
    const size_t index = logo->GetSiblingIndex();
    Tap(On("HomeManager", "BtnEndless"));
    ASSERT_EQ(Session::Of(w).scene, Scene::GAMEPLAY);
    GameObject* loading = w.Find("LoadingManager");
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(loading->activeInHierarchy());
    // The scene is already GAMEPLAY here, yet the logo hangs under the loading screen, still
    // active and so still animated.
    EXPECT_EQ(logo->parent(), loading);
    EXPECT_TRUE(logo->activeInHierarchy());
    GameObject* rocket = home().trnRocket.get();
    const engine::Vec3 p0 = rocket->position();
    app.RunFrames(5);
    // Five frames are about a twelfth of a second; movement is compared rather than path points,
    // as the logo now has another parent.
    EXPECT_GT((rocket->position() - p0).Magnitude(), 0.1f) << "the rockets fly on the loading screen";

    gm().ChangeState(Scene::HOME);
    app.RunFrames(1);
    EXPECT_EQ(logo->parent(), Home());
    // The parent alone would not be enough: a logo added as the last child would have the right
    // parent and the wrong order.
    EXPECT_EQ(logo->GetSiblingIndex(), index) << "back at its place, under the buttons and dialogs";
    const engine::Vec3 p1 = rocket->position();
    app.RunFrames(5);
    EXPECT_GT((rocket->position() - p1).Magnitude(), 0.1f);
}

TEST_F(HomeManagerTest, ThePurseShowsEveryCoinChange) {
    engine::Text* purse = home().txtCoin.get();
    ASSERT_NE(purse, nullptr);
    EXPECT_EQ(purse->text(), "0");
    gm().ChangeCoin(120);
    EXPECT_EQ(purse->text(), "120");
    // 120 - 500 would leave -380, so the whole change is turned down instead of stopping at 0.
    gm().ChangeCoin(-500);  // refused: nothing changes
    EXPECT_EQ(purse->text(), "120");
    // Writing the field skips ChangeCoin and with it the update of the label, hence the trip to
    // the shop and back.
    gm().coin = 7;  // changed behind its back: the next showing refreshes it
    gm().ChangeState(Scene::SHOP);
    gm().ChangeState(Scene::HOME);
    EXPECT_EQ(purse->text(), "7");
}

TEST_F(HomeManagerTest, TheModeButtonsSetTheRunAndOpenTheirScreen) {
    gm().isEndless = true;  // left over from an endless run
    Tap(On("HomeManager", "BtnClassic"));
    EXPECT_EQ(Session::Of(w).scene, Scene::SELECTLEVEL);
    EXPECT_FALSE(gm().isEndless);

    gm().ChangeState(Scene::HOME);
    // A level other than 1, so that the check below proves that the endless button resets it.
    gm().level = 9;
    Tap(On("HomeManager", "BtnEndless"));
    EXPECT_EQ(Session::Of(w).scene, Scene::GAMEPLAY) << "straight into play, no map and no pre-level shop";
    EXPECT_EQ(gm().level, 1);
    EXPECT_TRUE(gm().isEndless);
}

TEST_F(HomeManagerTest, RateAndMoreGamesShowOnlyWithAnAddressAndOpenIt) {
    EXPECT_FALSE(On("HomeManager", "BtnRateGame")->activeSelf()) << "the shipped tuning has no address";
    EXPECT_FALSE(On("HomeManager", "BtnMoreGame")->activeSelf());
    EXPECT_TRUE(On("HomeManager", "BtnSettings")->activeInHierarchy());

    gm().config.urlRateGame = "https://store.test/rate";
    gm().config.urlMoreGame = "https://store.test/more";
    // The addresses were set while the screen was showing; leaving and returning makes it decide
    // again which buttons to show.
    gm().ChangeState(Scene::SHOP);
    gm().ChangeState(Scene::HOME);
    app.RunFrames(2);
    // Kept as a reference, so the addresses opened by the taps below appear in it.
    const auto& opened = engine::SystemServices::Of(w).openedUrls();
    Tap(On("HomeManager", "BtnRateGame"));
    Tap(On("HomeManager", "BtnMoreGame"));
    // An assert, because the next lines index the list.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://store.test/rate");
    EXPECT_EQ(opened[1], "https://store.test/more");
    EXPECT_EQ(Session::Of(w).scene, Scene::HOME);
}

TEST_F(HomeManagerTest, SettingsOpenOverTheHomeScreenAndKeepItsKeys) {
    auto* keys = Home()->GetComponent<engine::FocusNavigator>();
    keys->Focus(On("HomeManager", "BtnSettings")->GetComponent<engine::Button>());
    Key(engine::Key::Enter);
    EXPECT_TRUE(keys->ringShown());
    app.RunFor(0.25f);
    GameObject* settings = On("HomeManager", "PanelSetting");
    ASSERT_TRUE(settings->activeInHierarchy());
    // While the dialog is open the home screen's ring is hidden, so two focus marks never compete.
    EXPECT_FALSE(keys->ringShown());
    Key(engine::Key::Escape);  // the dialog's own key closes it
    app.RunFor(0.25f);
    EXPECT_FALSE(settings->activeInHierarchy());
    EXPECT_EQ(Session::Of(w).scene, Scene::HOME);
    // An arrow key brings the ring back, which shows that the home screen has its keys again after
    // the dialog closed.
    Key(engine::Key::Down);
    EXPECT_TRUE(keys->ringShown());
}

TEST_F(HomeManagerTest, TheNoticeOverlapsNothingOfTheScreenWhileTheRocketsGoRound) {
    GameObject* notice = On("HomeManager", "TxtNotice");
    ASSERT_NE(notice, nullptr);
    // Measured once, before the loop; the notice is taken to stand still while the rockets move.
    const engine::Rect box = engine::RectTransform::Of(*notice).CanvasRect();
    const auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        // Strict comparisons, so boxes that merely touch do not overlap: one ending at x = 100 and
        // one starting at 100 are clear of each other.
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    };
    std::vector<engine::UIDrawItem> items;
    // A lap and a bit: each rocket passes every point of its path.
    const int frames = static_cast<int>(LapLength() / HomeManager::kRocketSpeed * 60) + 10;
    for (int f = 0; f < frames; f += 3) {
        items.clear();
        // The draw list holds what is really drawn this frame, so hidden panels and buttons need
        // no special case.
        engine::Canvas::CollectDrawList(w, items);
        for (const engine::UIDrawItem& item : items) {
            const GameObject& o = item.graphic->gameObject();
            if (&o == notice || !o.IsChildOf(Home())) continue;
            const auto* rect = o.GetComponent<engine::RectTransform>();
            if (!rect) continue;
            const engine::Rect r = rect->CanvasRect();
            // Something as large as the canvas lies behind everything and would overlap the notice
            // in every frame.
            if (r.width >= engine::Camera::kCanvasWidth && r.height >= engine::Camera::kCanvasHeight)
                continue;                                          // the backdrop
            // An item whose box misses its clip rectangle leaves nothing visible, wherever the box
            // itself lies.
            if (item.clipped && !overlap(r, item.clip)) continue;  // clipped away
            ASSERT_FALSE(overlap(box, r)) << o.name() << " at frame " << f;
        }
        app.RunFrames(3);
    }
}

}  // namespace
}  // namespace game::testing
