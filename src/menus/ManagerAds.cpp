/*
 * Turns ad requests and provider events into callbacks for the game. Start registers one listener,
 * OnAdEvent receives what it reports, and the Closed, Rewarded and FailedToLoad cases ask for the
 * next ad themselves. A video's result takes a longer way: ShowRewardedVideo keeps the action,
 * OnAdEvent schedules the result, and Update runs the action on a later frame. The provider is
 * looked up at each use and may be null, so ad methods test it first. The store links at the end
 * share only the settings and the toast with the rest.
 */
#include "menus/ManagerAds.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/SystemServices.h"
#include "engine/ui/Text.h"
#include "shell/SavedKeys.h"
#include "shell/Translations.h"
#include "shell/WorldInstance.h"

namespace game {

void ManagerAds::Awake() {
    // A duplicate asks for its own destruction and leaves the registered instance alone. Start and
    // OnDestroy repeat the test, so a duplicate neither takes over the listener nor clears it on
    // its way out.
    if (ManagerAds* ins = In(world()); ins && ins != this) {
        world().Destroy(&gameObject());
        return;
    }
    SetInstanceIn(world(), this);
    if (!gameObject().parent()) world().DontDestroyOnLoad(&gameObject());
}

void ManagerAds::Start() {
    if (In(world()) != this) return;
    engine::AdService* ads = Provider();
    if (!ads) return;
    // The listener captures a handle instead of `this`: an event that comes after the component is
    // gone finds null and is dropped. It is set before the requests below so that their answers
    // have a receiver.
    engine::Handle<ManagerAds> self(this);
    ads->SetListener([self](engine::AdFormat f, engine::AdEvent e) {
        if (ManagerAds* m = self.get()) m->OnAdEvent(f, e);
    });
    RequestRewardedVideo();
    if (settings.isStartBanner) ShowBanner();
    RequestInterstitial();
}

void ManagerAds::OnDestroy() {
    if (In(world()) != this) return;
    ClearInstanceIn(world(), this);
    if (engine::AdService* ads = Provider()) ads->SetListener({});
}

engine::AdService* ManagerAds::Provider() const {
    return engine::AdService::Of(world());
}

bool ManagerAds::CanShowAds() const {
    return ReadKey(world(), keys::RemoveAds) == 0;
}

void ManagerAds::RemoveAds() {
    // The flag goes first, so ShowBanner refuses from here on. An interstitial already loaded is
    // not dropped; ShowInterstitial reads the flag when it is asked to show.
    WriteKey(world(), keys::RemoveAds, 1);
    HideBanner();
}

// --- banner ---

void ManagerAds::ShowBanner() {
    engine::AdService* ads = Provider();
    if (!ads || !CanShowAds()) return;
    if (ads->HasBanner()) {
        bannerLoaded = true;
        ads->ShowBanner();
        return;
    }
    // There is no banner to reuse, so one is created and loaded. bannerLoaded keeps its old value
    // until the provider reports Loaded or FailedToLoad.
    ads->DestroyBanner();
    ads->CreateBanner(settings.bannerId, bannerType == BannerType::SmartBanner
                                             ? engine::BannerSize::Smart
                                             : engine::BannerSize::Standard);
    ads->LoadBanner();
}

void ManagerAds::HideBanner() {
    engine::AdService* ads = Provider();
    if (!ads || !ads->HasBanner()) return;
    if (bannerLoaded) {
        ads->HideBanner();
    } else {
        ads->DestroyBanner();  // the next ShowBanner asks for a new one
    }
}

// --- interstitial ---

void ManagerAds::RequestInterstitial() {
    engine::AdService* ads = Provider();
    if (!ads) return;
    // The held interstitial is dropped before the new one is created, so a call while one is
    // loaded gives that one up. Loading does not look at "RemoveAds"; only showing does.
    ads->DestroyInterstitial();
    ads->CreateInterstitial(settings.interstitialId);
    ads->LoadInterstitial();
}

void ManagerAds::ShowInterstitial(std::function<void()> done) {
    engine::AdService* ads = Provider();
    // The caller can put its next step in `done` without asking whether an ad will show. The test
    // in the else branch matters because calling an empty std::function throws.
    if (ads && CanShowAds() && ads->IsInterstitialLoaded()) {
        onInterstitialClosed_ = std::move(done);
        ads->ShowInterstitial();
    } else if (done) {
        done();
    }
}

// --- rewarded video ---

void ManagerAds::RequestRewardedVideo() {
    if (engine::AdService* ads = Provider()) ads->LoadRewardedVideo(settings.rewardedId);
}

void ManagerAds::RetryRewardedVideo() {
    // While retries are left a load is on its way; once they ran out, nothing is.
    if (IsRewardVideoAvailable() || currentRetryRewardedVideo < maxRetryCount) return;
    // The count must return to 0 before the request, or a failure of this load would find no
    // retries left.
    currentRetryRewardedVideo = 0;
    RequestRewardedVideo();
}

bool ManagerAds::IsRewardVideoAvailable() const {
    const engine::AdService* ads = Provider();
    return ads && ads->IsRewardedVideoLoaded();
}

void ManagerAds::ShowRewardedVideo(std::function<void(bool)> action) {
    // Action and flag are set before the video starts, so an event raised during the call already
    // finds them. The flag stays true until Rewarded clears it, which is how Closed tells a video
    // left early from a finished one.
    onCompleteMethod_ = std::move(action);
    triggerCompleteMethod = true;
    if (engine::AdService* ads = Provider(); ads && ads->IsRewardedVideoLoaded()) ads->ShowRewardedVideo();
}

// Only notes the result and the current frame. Update compares with >, so a result noted in frame
// 100 is delivered in frame 101 at the earliest; a second result before then replaces the first.
void ManagerAds::ScheduleCompletion(bool rewarded) {
    completionDue_ = true;
    completionResult_ = rewarded;
    completionFrame_ = world().frameCount();
}

void ManagerAds::OnAdEvent(engine::AdFormat f, engine::AdEvent e) {
    using engine::AdEvent;
    using engine::AdFormat;
    switch (f) {
        case AdFormat::Banner:
            if (e == AdEvent::Loaded) bannerLoaded = true;
            if (e == AdEvent::FailedToLoad) bannerLoaded = false;
            break;
        case AdFormat::Interstitial:
            // A failed load waits for the next close or start; a close asks for the next one.
            if (e == AdEvent::Closed) {
                // The next ad is requested before `done` runs, and the exchange empties the member
                // before the call, so `done` may store a new callback without it being wiped
                // afterwards.
                RequestInterstitial();
                if (auto done = std::exchange(onInterstitialClosed_, {})) done();
            }
            break;
        case AdFormat::RewardedVideo:
            switch (e) {
                case AdEvent::Loaded:
                    currentRetryRewardedVideo = 0;
                    break;
                case AdEvent::FailedToLoad:
                    // With maxRetryCount at 10, failures one to ten in a row each raise the count
                    // and load again; the eleventh finds 10 < 10 false and stops. A Loaded event
                    // or RetryRewardedVideo sets the count back to 0.
                    if (currentRetryRewardedVideo < maxRetryCount) {
                        ++currentRetryRewardedVideo;
                        RequestRewardedVideo();
                    }
                    break;
                case AdEvent::Rewarded:
                    // Cleared so that a Closed event after the reward does not schedule false over
                    // the true result.
                    triggerCompleteMethod = false;
                    RequestRewardedVideo();
                    ScheduleCompletion(true);
                    break;
                case AdEvent::Closed:
                    RequestRewardedVideo();
                    if (triggerCompleteMethod) ScheduleCompletion(false);
                    break;
            }
            break;
    }
}

void ManagerAds::Update() {
    if (completionDue_ && world().frameCount() > completionFrame_) {
        // Flag and action are taken away before the call, so the action may itself start another
        // video and keep a new action.
        completionDue_ = false;
        if (auto action = std::exchange(onCompleteMethod_, {})) action(completionResult_);
    }
    if (toastLeft_ > 0) {
        // Unscaled time, so the toast also runs out while the game's time scale is 0.
        toastLeft_ -= world().unscaledDeltaTime();
        if (toastLeft_ <= 0)
            if (engine::GameObject* t = toast.get()) t->SetActive(false);
    }
}

// --- links ---

std::string ManagerAds::StoreLink() const {
    // The two settings are joined with nothing between them, so any separator has to be part of
    // storeProductPage.
    return HasStorePage() ? settings.storeProductPage + settings.appId : std::string();
}

void ManagerAds::RateApp() {
    if (HasStorePage()) engine::SystemServices::Of(world()).OpenURL(StoreLink());
}

void ManagerAds::MoreGame() {
    if (HasMakerPage())
        engine::SystemServices::Of(world()).OpenURL(settings.storeDeveloperPage + settings.makerId);
}

void ManagerAds::ShareApp() {
    engine::SystemServices& system = engine::SystemServices::Of(world());
    // In the language ("ad." and the English message is its key); without a store page it goes alone.
    const Translations& tr = Translations::Of(world());
    const std::string key = "ad." + settings.shareMessage;
    const std::string message = tr.Has(key) ? tr.Get(key) : settings.shareMessage;
    system.ShareText(HasStorePage() ? message + " " + StoreLink() : message);
    // A phone shows its share sheet; elsewhere the message went to the clipboard.
    if (system.platform() != engine::RuntimePlatform::Phone) ShowToast(Tr(world(), "settings.linkCopied"));
}

void ManagerAds::ShowToast(std::string_view text) {
    engine::GameObject* t = toast.get();
    if (!t) return;
    // The toast object is still inactive here, so the search has to include inactive objects. A
    // call while a toast is up replaces its text and restarts the countdown.
    if (auto* label = t->GetComponentInChildren<engine::Text>(/*includeInactive=*/true)) label->SetText(text);
    t->SetActive(true);
    t->SetAsLastSibling();
    toastLeft_ = toastSeconds;
}

}  // namespace game
