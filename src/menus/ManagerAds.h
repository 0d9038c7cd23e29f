#pragma once
// The game's advertising service over the platform's ad provider: the
// banner of the gameplay screen, the interstitial of the result panels and
// the rewarded video of the continue offer; and the store links (rate, more
// games, share). One instance lives for the whole run (it survives scene
// loads); a later one removes itself.
//
// The saved flag "RemoveAds" switches banners and interstitials off;
// rewarded videos stay. Without a provider (engine::AdService) nothing is
// ever shown and no video is available; the links still work.
//
// A rewarded video's completion action runs on the frame after the
// provider's notification, with true when the video was watched to its
// reward and false when it was closed before; it is never run when no video
// was loaded. A failed video load is retried up to maxRetryCount times in a
// row; an interstitial load is never retried.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/services/AdService.h"
#include "menus/AdSettings.h"
#include "shell/WorldInstance.h"

namespace game {

enum class BannerType { Banner = 0, SmartBanner = 1 };

class ManagerAds final : public engine::Component {
  public:
    static constexpr const char* REMOVE_ADS = "RemoveAds";
    // The single instance; nullptr before the first one wakes.
    static ManagerAds* In(const engine::World& w) { return InstanceIn<ManagerAds>(w); }

    BannerType bannerType = BannerType::SmartBanner;
    // Unit identifiers, links and isStartBanner; set before the first frame.
    AdSettings settings;
    // The short notice that says where a share went (desktop): an inactive object whose first
    // text gets the message; set by the scene.
    engine::Handle<engine::GameObject> toast;
    float toastSeconds = 2.5f;

    int32_t maxRetryCount = 10;
    int32_t currentRetryRewardedVideo = 0;
    // A video was asked for and has not paid its reward yet.
    bool triggerCompleteMethod = false;
    bool bannerLoaded = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowBanner();
    void HideBanner();
    // Shows the loaded interstitial when ads may show. `done` (optional) runs when it closes,
    // or at once when nothing is shown.
    void ShowInterstitial(std::function<void()> done = {});
    // Keeps `action` and plays the loaded video; without one nothing happens and `action` is
    // never called.
    void ShowRewardedVideo(std::function<void(bool)> action);
    bool IsRewardVideoAvailable() const;
    // "RemoveAds" reads 0.
    bool CanShowAds() const;
    // Writes "RemoveAds" = 1 and hides the banner.
    void RemoveAds();

    // The service's own requests (at start and after each use).
    void RequestInterstitial();
    void RequestRewardedVideo();
    // A player wants a video and none is loaded: the retries start again, unless one is loading.
    void RetryRewardedVideo();

    // Store links through the system: this game's page, the maker's page, and a share of the
    // message with this game's link (the desktop copies it and says so).
    void RateApp();
    void MoreGame();
    void ShareApp();
    // The settings give a page for that link (a button without one is not shown).
    bool HasStorePage() const { return !settings.storeProductPage.empty() && !settings.appId.empty(); }
    bool HasMakerPage() const { return !settings.storeDeveloperPage.empty() && !settings.makerId.empty(); }
    // This game's store page.
    std::string StoreLink() const;

  private:
    engine::AdService* Provider() const;
    void OnAdEvent(engine::AdFormat f, engine::AdEvent e);
    void ScheduleCompletion(bool rewarded);
    void ShowToast(std::string_view text);

    std::function<void(bool)> onCompleteMethod_;
    std::function<void()> onInterstitialClosed_;
    bool completionDue_ = false;
    bool completionResult_ = false;
    uint64_t completionFrame_ = 0;
    float toastLeft_ = 0;
};

}  // namespace game
