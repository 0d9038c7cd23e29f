#pragma once
// What the game asks of an advertising provider: a banner at the bottom of the
// screen, a full-screen interstitial and the single rewarded video. Every call
// returns at once; loads finish later and their outcome comes back as a
// notification (loaded, failed to load, closed, rewarded), always on the main
// thread during a frame, never inside the call that started it.
//
// A provider is installed as the World's AdService service; none installed
// means the platform has no advertising. LocalAdProvider is the one this game
// ships: house ads drawn by the engine, no network.

#include <functional>
#include <string_view>

#include "engine/ui/ScreenCover.h"

namespace engine {

class World;

enum class AdFormat { Banner, Interstitial, RewardedVideo };
enum class AdEvent { Loaded, FailedToLoad, Closed, Rewarded };
// Standard: a fixed 320 x 50 strip; Smart: as wide as the window, its height following the
// window's height.
enum class BannerSize { Standard, Smart };

class AdService : public ScreenCover {
  public:
    using Listener = std::function<void(AdFormat, AdEvent)>;

    AdService() = default;
    virtual ~AdService() = default;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // The world's provider; nullptr when the platform has none.
    static AdService* Of(const World& w);

    // Receives every notification. One listener; a later call replaces it.
    void SetListener(Listener l) { listener_ = std::move(l); }

    // --- banner: at most one; creating one destroys the old one (and its pending load) ---
    virtual void CreateBanner(std::string_view unitId, BannerSize size) = 0;
    virtual void LoadBanner() = 0;
    virtual bool HasBanner() const = 0;
    // Shown only once loaded; showing before that shows it when the load ends.
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    // --- interstitial: at most one; creating one destroys the old one ---
    virtual void CreateInterstitial(std::string_view unitId) = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialLoaded() const = 0;
    // Covers the screen until the player closes it (Closed); does nothing unless loaded.
    // A shown interstitial is used up: the next one needs a new create and load.
    virtual void ShowInterstitial() = 0;
    virtual void DestroyInterstitial() = 0;

    // --- the single rewarded video ---
    virtual void LoadRewardedVideo(std::string_view unitId) = 0;
    virtual bool IsRewardedVideoLoaded() const = 0;
    // Plays the loaded video: Rewarded then Closed when watched to the end, only Closed when
    // the player closes it before. Does nothing unless loaded.
    virtual void ShowRewardedVideo() = 0;

    // Whether an interstitial or a video covers the screen: what lies behind takes no input.
    virtual bool IsShowingFullScreen() const = 0;
    bool IsCovering() const final { return IsShowingFullScreen(); }

  protected:
    void Notify(AdFormat f, AdEvent e) {
        if (listener_) listener_(f, e);
    }

  private:
    Listener listener_;
};

}  // namespace engine
