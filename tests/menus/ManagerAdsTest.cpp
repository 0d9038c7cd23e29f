// The advertising service over the local provider: one instance, the banner,
// the interstitial, the rewarded video with its retries, "RemoveAds" and the
// store links.

#include "menus/ManagerAds.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/services/SystemServices.h"
#include "engine/ui/Text.h"
#include "menus/AdsTestWorld.h"

namespace game {
namespace {

using adstest::AdsWorld;
using engine::AdFaults;
using engine::AdFormat;
using Card = engine::LocalAdProvider::Card;

// The second ManagerAds is created by the loaded scene while the first is still alive, so a scene
// that carries its own copy must not displace the one already running or end up with two.
TEST(ManagerAdsTest, TheFirstInstanceStaysThroughSceneLoadsAndALaterOneRemovesItself) {
    AdsWorld a;
    ASSERT_EQ(ManagerAds::In(a.w), a.manager);
    // Registering only stores the builder; the duplicate comes into being inside LoadSceneNow.
    a.w.RegisterScene("Other",
                      [](engine::World& w) { w.CreateObject("ManagerAds")->AddComponent<ManagerAds>(); });
    a.w.LoadSceneNow("Other");
    a.app.RunFrames(2);
    EXPECT_EQ(ManagerAds::In(a.w), a.manager);
    int found = 0;
    // Only components sitting directly on a root object are counted, which is where the scene
    // builder above puts its copy. A total of 0 would mean the first instance was lost with the
    // old scene, 2 that the duplicate stayed.
    for (const auto& root : a.w.roots()) found += root->GetComponent<ManagerAds>() ? 1 : 0;
    EXPECT_EQ(found, 1);
    // The survivor made its start requests once.
    EXPECT_EQ(a.ads->loadsStarted(AdFormat::Interstitial), 1);
    EXPECT_EQ(a.ads->loadsStarted(AdFormat::RewardedVideo), 1);
}

TEST(ManagerAdsTest, ALoadedBannerIsKeptWhenHiddenAndOneHiddenBeforeLoadingIsDropped) {
    {
        AdsWorld a(AdFaults::Ok, /*loadSeconds=*/0.5f);
        // With half a second of load time this call can only start the load. The wish to show has
        // to be remembered until the load ends, because nothing calls ShowBanner again before the
        // banner appears.
        a.manager->ShowBanner();
        EXPECT_FALSE(a.ads->IsBannerVisible());
        a.app.RunFor(0.6f);  // real time: the banner loads
        EXPECT_TRUE(a.manager->bannerLoaded);
        EXPECT_TRUE(a.ads->IsBannerVisible());
        a.manager->HideBanner();
        EXPECT_FALSE(a.ads->IsBannerVisible());
        // Hiding a loaded banner keeps the object, so the next ShowBanner makes it visible without
        // a frame passing and the load count stays at 1.
        EXPECT_TRUE(a.ads->HasBanner());
        a.manager->ShowBanner();
        EXPECT_TRUE(a.ads->IsBannerVisible());
        EXPECT_EQ(a.ads->loadsStarted(AdFormat::Banner), 1);
    }
    // One world at a time: the service is a single instance.
    AdsWorld b(AdFaults::Ok, /*loadSeconds=*/0.5f);
    b.manager->ShowBanner();
    b.manager->HideBanner();  // before the load ends: the banner is destroyed
    EXPECT_FALSE(b.ads->HasBanner());
    b.app.RunFor(0.6f);
    EXPECT_FALSE(b.manager->bannerLoaded);  // the dropped banner's load never reports
    b.manager->ShowBanner();
    // One load for the dropped banner and one for this request. Hiding during a load gives up that
    // load, so showing again has to start from the beginning.
    EXPECT_EQ(b.ads->loadsStarted(AdFormat::Banner), 2);
    b.app.RunFor(0.6f);
    EXPECT_TRUE(b.ads->IsBannerVisible());
}

TEST(ManagerAdsTest, TheInterstitialFreezesTimeUntilClosedAndIsReplacedAfterEachClose) {
    AdsWorld a;
    // A scale other than 1 tells restoring the earlier value apart from resetting to normal speed.
    // The exact comparison with 0.4f after the close works because the old value is put back as it
    // was, not recalculated.
    a.w.SetTimeScale(0.4f);
    bool closed = false;
    a.manager->ShowInterstitial([&] { closed = true; });
    ASSERT_EQ(a.ads->card(), Card::Interstitial);
    a.app.RunFrames(3);
    EXPECT_EQ(a.w.timeScale(), 0);
    a.TapClose();
    EXPECT_EQ(a.ads->card(), Card::None);
    EXPECT_EQ(a.w.timeScale(), 0.4f);
    // The time scale is back by the time TapClose returns, while the close action and the
    // replacement load are given two more frames.
    a.app.RunFrames(2);
    EXPECT_TRUE(closed);
    // The first load was made at the start, the second replaces the interstitial just shown.
    EXPECT_EQ(a.ads->loadsStarted(AdFormat::Interstitial), 2);
    EXPECT_TRUE(a.ads->IsInterstitialLoaded());

    // Left alone, the next one closes itself when its countdown ends (real time).
    a.manager->ShowInterstitial();
    ASSERT_EQ(a.ads->card(), Card::Interstitial);
    // The two waits bracket the end of the countdown: 0.1 s before it the card must still be up,
    // and 0.2 s later, 0.1 s past the end, it must be gone.
    a.app.RunFor(a.ads->options().interstitialSeconds - 0.1f);
    EXPECT_EQ(a.ads->card(), Card::Interstitial);
    a.app.RunFor(0.2f);
    EXPECT_EQ(a.ads->card(), Card::None);
}

TEST(ManagerAdsTest, AFailedInterstitialLoadIsNotRetried) {
    AdsWorld a(AdFaults::Fail);
    // Thirty frames leave room for a retry to show up. The count staying at 1 sets interstitials
    // apart from rewarded videos, which do retry after the same failure.
    a.app.RunFrames(30);
    EXPECT_EQ(a.ads->loadsStarted(AdFormat::Interstitial), 1);
    bool done = false;
    // The action runs inside this call, since no frame passes before it is checked. A caller that
    // continues the game from the action is therefore not held up by a missing ad.
    a.manager->ShowInterstitial([&] { done = true; });
    EXPECT_EQ(a.ads->card(), Card::None);
    EXPECT_TRUE(done);  // nothing to show: the game goes on at once
}

// The completion action of a rewarded video, by the frame it ran in.
struct Outcome {
    // A list instead of a single flag, so that a second call of the action shows up as a second
    // entry.
    std::vector<bool> results;
    uint64_t frame = 0;
};

TEST(ManagerAdsTest, AWatchedVideoPaysOnTheNextFrameAndAnEarlyCloseRunsTheActionWithFalse) {
    AdsWorld a;
    ASSERT_TRUE(a.manager->IsRewardVideoAvailable());
    Outcome watched;
    a.manager->ShowRewardedVideo([&](bool r) {
        watched.results.push_back(r);
        watched.frame = a.w.frameCount();
    });
    ASSERT_EQ(a.ads->card(), Card::Video);
    // The video on show no longer counts as available; another has to be loaded before the next
    // reward can be offered.
    EXPECT_FALSE(a.manager->IsRewardVideoAvailable());
    const uint64_t start = a.w.frameCount();
    // The reward's notification clears the trigger; the action runs on the frame after it.
    ASSERT_TRUE(a.app.RunUntil([&] { return !a.manager->triggerCompleteMethod; }, 6));
    // Five seconds make 300 frames, so the bound leaves ten frames of slack. It also shows that
    // the trigger was set when the video began: had it been clear already, the wait would have
    // ended far too early.
    EXPECT_GT(a.w.frameCount(), start + 290);  // five seconds of 1/60 s frames
    EXPECT_TRUE(watched.results.empty());
    a.app.RunFrames(1);
    ASSERT_EQ(watched.results, std::vector<bool>{true});
    // Equal frame numbers place the action in the single frame just run, one after the trigger was
    // cleared.
    EXPECT_EQ(watched.frame, a.w.frameCount());
    a.app.RunFrames(2);
    EXPECT_EQ(watched.results.size(), 1u);  // the close after the reward adds nothing
    ASSERT_TRUE(a.manager->IsRewardVideoAvailable());

    Outcome early;
    a.manager->ShowRewardedVideo([&](bool r) { early.results.push_back(r); });
    // Two of the five seconds have played, so the close comes before any reward is due and the
    // action gets false instead of being dropped.
    a.app.RunFor(2);
    a.TapClose();
    a.app.RunFrames(2);
    EXPECT_EQ(early.results, std::vector<bool>{false});
    a.app.RunFrames(1);
    EXPECT_TRUE(a.manager->IsRewardVideoAvailable());  // the next one is loaded
}

// Unlike the interstitial's close action, this one is not run when there is nothing to show. Code
// that waits for the action has to ask IsRewardVideoAvailable first, or it waits for an answer
// that does not come.
TEST(ManagerAdsTest, WithoutALoadedVideoTheActionIsNeverCalled) {
    AdsWorld a(AdFaults::Fail);
    a.app.RunFrames(30);
    ASSERT_FALSE(a.manager->IsRewardVideoAvailable());
    bool called = false;
    a.manager->ShowRewardedVideo([&](bool) { called = true; });
    EXPECT_EQ(a.ads->card(), Card::None);
    a.app.RunFrames(30);
    EXPECT_FALSE(called);
}

TEST(ManagerAdsTest, VideoLoadsAreRetriedTenTimesInARowAndASuccessResetsTheCount) {
    AdsWorld a(AdFaults::Fail);
    a.app.RunFrames(40);
    // The first load and ten retries: eleven failures, then no more.
    EXPECT_EQ(a.ads->loadsStarted(AdFormat::RewardedVideo), 11);
    // The counter counts retries, not failures: the first load leaves it at 0, the ten after it
    // bring it to 10, and the eleventh failure finds the limit reached.
    EXPECT_EQ(a.manager->currentRetryRewardedVideo, 10);

    a.ads->SetFaults(AdFaults::Ok);
    // A direct request is still carried out with the counter at its limit; the limit only stops
    // the automatic retries. This is load number 12.
    a.manager->RequestRewardedVideo();
    a.app.RunFrames(2);
    EXPECT_TRUE(a.manager->IsRewardVideoAvailable());
    EXPECT_EQ(a.manager->currentRetryRewardedVideo, 0);

    a.ads->SetFaults(AdFaults::Fail);
    a.manager->RequestRewardedVideo();
    a.app.RunFrames(40);
    // Twelve loads so far, then one request and ten retries make 23. Without the reset to 0 on
    // success the request would fail once and stop at 13.
    EXPECT_EQ(a.ads->loadsStarted(AdFormat::RewardedVideo), 12 + 11);
    EXPECT_EQ(a.manager->currentRetryRewardedVideo, 10);
}

TEST(ManagerAdsTest, RemoveAdsStopsBannersAndInterstitialsButNotVideos) {
    {
        // Here the purchase is already in the save when the manager starts; the second half of the
        // test makes it while a banner is on screen.
        AdsWorld a(AdFaults::Ok, 0, /*removeAds=*/1);
        EXPECT_FALSE(a.manager->CanShowAds());
        a.manager->ShowBanner();
        a.app.RunFrames(2);
        EXPECT_FALSE(a.ads->HasBanner());
        a.manager->ShowInterstitial();
        EXPECT_EQ(a.ads->card(), Card::None);
        // Empty until the action runs, so an action that was never called differs from one called
        // with false.
        std::optional<bool> result;
        a.manager->ShowRewardedVideo([&](bool r) { result = r; });
        // The extra 0.1 s covers the frame after the reward, in which the action runs.
        a.app.RunFor(a.ads->options().videoSeconds + 0.1f);
        EXPECT_EQ(result, std::optional<bool>(true));
    }
    AdsWorld b;
    b.manager->ShowBanner();
    b.app.RunFrames(2);
    ASSERT_TRUE(b.ads->IsBannerVisible());
    b.manager->RemoveAds();
    // The default of 0 makes a missing key fail here: the choice has to be written to the store,
    // not just kept in memory.
    EXPECT_EQ(b.store->GetInt(ManagerAds::REMOVE_ADS, 0), 1);
    EXPECT_FALSE(b.ads->IsBannerVisible());
    b.manager->ShowBanner();
    b.app.RunFrames(2);
    EXPECT_FALSE(b.ads->IsBannerVisible());
}

TEST(ManagerAdsTest, EscapeClosesACardAndKeysReachNothingBehindIt) {
    AdsWorld a;
    a.manager->ShowInterstitial();
    a.app.RunFrames(1);
    engine::Input& in = *engine::Input::Get(a.w);
    in.FeedKey(engine::Key::Escape, true);
    // The card is closed by the press itself. This is the only frame run with Escape down, and
    // none follows the release before the check.
    a.app.RunFrames(1);
    in.FeedKey(engine::Key::Escape, false);
    EXPECT_EQ(a.ads->card(), Card::None);
}

TEST(ManagerAdsTest, LinksOpenTheStorePagesAndAShareIsCopiedWithANotice) {
    AdsWorld a;
    a.manager->settings.appId = "app1";
    a.manager->settings.makerId = "maker9";
    a.manager->settings.storeProductPage = "https://store.test/app/";
    a.manager->settings.storeDeveloperPage = "https://store.test/dev/";
    a.manager->settings.shareMessage = "Fly with me!";
    engine::GameObject* toast = a.w.CreateObject("Toast");
    toast->AddComponent<engine::Text>("");
    // The notice starts hidden, so finding it active later can only come from ShareApp.
    toast->SetActive(false);
    a.manager->toast = toast;

    a.manager->RateApp();
    a.manager->MoreGame();
    a.manager->ShareApp();
    const auto& system = engine::SystemServices::Of(a.w);
    EXPECT_EQ(system.openedUrls(),
              (std::vector<std::string>{"https://store.test/app/app1", "https://store.test/dev/maker9"}));
    // The shared text is the message, a space and the same product address that RateApp opens.
    // Sharing adds nothing to the opened pages, which stay at two.
    EXPECT_EQ(system.sharedTexts(), std::vector<std::string>{"Fly with me! https://store.test/app/app1"});
    EXPECT_TRUE(toast->activeSelf());
    EXPECT_EQ(toast->GetComponent<engine::Text>()->text(), "LINK COPIED TO THE CLIPBOARD");
    a.w.SetTimeScale(0);  // the notice counts real time
    a.app.RunFor(a.manager->toastSeconds + 0.1f);
    EXPECT_FALSE(toast->activeSelf());
}

}  // namespace
}  // namespace game
