// The local ad provider on its own: outcomes arrive later and in order, a
// destroyed ad's load never reports, the cards run in real time, and the
// banner sits where it takes no press meant for the game.

#include "engine/services/LocalAdProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "frontends/headless/HeadlessApp.h"

namespace engine {
namespace {

using Event = std::pair<AdFormat, AdEvent>;

struct ProviderWorld {
    HeadlessApp app;
    World& w = app.world();
    LocalAdProvider* ads = nullptr;
    std::vector<Event> events;

    explicit ProviderWorld(float loadSeconds = 0, AdFaults faults = AdFaults::Ok) {
        PointerRouter::Install(w);
        LocalAdOptions o;
        o.loadSeconds = o.slowLoadSeconds = loadSeconds;
        o.faults = faults;
        ads = &LocalAdProvider::Install(w, o);
        ads->SetListener([this](AdFormat f, AdEvent e) { events.emplace_back(f, e); });
    }
    void Press(Vec2 p) {
        Input& in = *Input::Get(w);
        in.FeedPointer(4, TouchPhase::Began, p);
        app.RunFrames(1);
        in.FeedPointer(4, TouchPhase::Ended, p);
        app.RunFrames(1);
    }
};

TEST(LocalAdProviderTest, LoadsReportLaterInRealTimeEvenWithTimeStopped) {
    ProviderWorld p(/*loadSeconds=*/0.5f);
    p.w.SetTimeScale(0);
    p.ads->LoadRewardedVideo("unit");
    EXPECT_TRUE(p.events.empty());  // never inside the call
    p.app.RunFor(0.45f);
    EXPECT_TRUE(p.events.empty());
    p.app.RunFor(0.1f);
    EXPECT_EQ(p.events, (std::vector<Event>{{AdFormat::RewardedVideo, AdEvent::Loaded}}));
    EXPECT_TRUE(p.ads->IsRewardedVideoLoaded());

    ProviderWorld now;  // no delay: the next frame
    now.ads->CreateInterstitial("unit");
    now.ads->LoadInterstitial();
    EXPECT_TRUE(now.events.empty());
    now.app.RunFrames(1);
    EXPECT_EQ(now.events, (std::vector<Event>{{AdFormat::Interstitial, AdEvent::Loaded}}));
}

TEST(LocalAdProviderTest, ADestroyedOrReplacedAdNeverReportsItsLoad) {
    ProviderWorld p(0.2f);
    p.ads->CreateBanner("unit", BannerSize::Smart);
    p.ads->LoadBanner();
    p.ads->DestroyBanner();
    p.ads->CreateInterstitial("unit");
    p.ads->LoadInterstitial();
    p.ads->CreateInterstitial("unit");  // replaces the loading one
    p.app.RunFor(0.5f);
    EXPECT_TRUE(p.events.empty());
    EXPECT_FALSE(p.ads->HasBanner());
    EXPECT_FALSE(p.ads->IsInterstitialLoaded());
}

TEST(LocalAdProviderTest, FailInjectionFailsEveryLoad) {
    ProviderWorld p(0, AdFaults::Fail);
    p.ads->LoadRewardedVideo("unit");
    p.ads->CreateBanner("unit", BannerSize::Standard);
    p.ads->LoadBanner();
    p.app.RunFrames(1);
    EXPECT_EQ(p.events, (std::vector<Event>{{AdFormat::RewardedVideo, AdEvent::FailedToLoad},
                                            {AdFormat::Banner, AdEvent::FailedToLoad}}));
    p.ads->ShowRewardedVideo();
    EXPECT_FALSE(p.ads->IsShowingFullScreen());
}

TEST(LocalAdProviderTest, AVideoWatchedToTheEndRewardsThenClosesAndAnEarlyCloseOnlyCloses) {
    ProviderWorld p;
    p.ads->LoadRewardedVideo("unit");
    p.app.RunFrames(1);
    p.events.clear();
    p.ads->ShowRewardedVideo();
    ASSERT_EQ(p.ads->card(), LocalAdProvider::Card::Video);
    EXPECT_FALSE(p.ads->IsRewardedVideoLoaded());  // used up
    // Presses anywhere on the card stay on it.
    const GameObject* hit = Canvas::RaycastTopmost(p.w, {100, 1200});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "Backdrop");
    p.app.RunFor(4.9f);
    EXPECT_TRUE(p.events.empty());
    p.app.RunFor(0.2f);
    EXPECT_EQ(p.events, (std::vector<Event>{{AdFormat::RewardedVideo, AdEvent::Rewarded},
                                            {AdFormat::RewardedVideo, AdEvent::Closed}}));

    p.events.clear();
    p.ads->LoadRewardedVideo("unit");
    p.app.RunFrames(1);
    p.events.clear();
    p.ads->ShowRewardedVideo();
    p.app.RunFor(1);
    p.Press(p.ads->closeButton()->targetGraphic()->CanvasRect().center());
    EXPECT_EQ(p.ads->card(), LocalAdProvider::Card::None);
    p.app.RunFrames(1);
    EXPECT_EQ(p.events, (std::vector<Event>{{AdFormat::RewardedVideo, AdEvent::Closed}}));
}

// Window size (and a home bar's inset) -> whether the banner sits in the bar under the canvas.
struct BannerCase {
    int width, height;
    bool inBar;
    float bottomInset = 0;
};

class LocalAdBannerTest : public ::testing::TestWithParam<BannerCase> {};

TEST_P(LocalAdBannerTest, TheBannerIsAsWideAsTheWindowAtItsBottomAndTakesNoPress) {
    const BannerCase c = GetParam();
    ProviderWorld p;
    Camera::Of(p.w).SetWindowSize(c.width, c.height, {0, 0, c.bottomInset, 0});
    p.ads->CreateBanner("unit", BannerSize::Smart);
    p.ads->LoadBanner();
    p.app.RunFrames(2);
    ASSERT_TRUE(p.ads->IsBannerVisible());
    const Camera& cam = Camera::Of(p.w);
    const Rect r = RectTransform::Of(*p.ads->bannerObject()).CanvasRect();
    // Canvas pixels, y down: the bottom edge of the window's safe area, and the window's width.
    const float windowBottom =
        (static_cast<float>(c.height) - c.bottomInset - cam.viewport().y) / cam.scale();
    EXPECT_NEAR(r.yMax(), c.inBar ? windowBottom : Camera::kCanvasHeight, 0.5f);
    EXPECT_NEAR(r.width, static_cast<float>(c.width) / cam.scale(), 0.5f);
    if (c.inBar) {
        EXPECT_GE(r.y, Camera::kCanvasHeight - 0.5f);
    } else {
        // Over the field's bottom edge, below the lowest the ship goes (y -5 world units).
        EXPECT_GE(r.y, Camera::WorldToScreen({0, -5.5f, 0}).y);
    }
    EXPECT_EQ(Canvas::RaycastTopmost(p.w, r.center()), nullptr);

    p.ads->HideBanner();
    p.app.RunFrames(1);
    EXPECT_FALSE(p.ads->bannerObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Windows, LocalAdBannerTest,
                         ::testing::Values(BannerCase{720, 1280, false},     // no bars
                                           BannerCase{1920, 1080, false},    // bars left and right
                                           BannerCase{720, 1600, true},      // a tall phone: bar below
                                           BannerCase{720, 1600, true, 68},  // above its home bar
                                           BannerCase{360, 660, false}));    // bar too thin for it

}  // namespace
}  // namespace engine
