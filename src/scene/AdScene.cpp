/*
 * Creates the ads manager and a hidden toast, then hands the session and its panels callbacks that
 * reach the manager. Each callback looks the manager up again when it runs, so none keeps a
 * pointer to it, and does nothing or answers false when there is none. The banner hooks are set in
 * every case, the panel hooks only when the world has an ad service.
 */
#include "scene/AdScene.h"

#include "engine/services/AdService.h"
#include "engine/services/LocalAdProvider.h"
#include "engine/ui/Image.h"
#include "menus/ManagerAds.h"
#include "scene/UiBuild.h"
#include "session/GamePlayManager.h"
#include "session/PanelComplete.h"
#include "session/PanelGameOver.h"
#include "session/PanelMoreLive.h"
#include "shell/GameManager.h"
#include "shell/Session.h"
#include "shell/Translations.h"

namespace game {
namespace {

constexpr engine::Color kToastBack{0.04f, 0.05f, 0.16f, 0.92f};

// The world's ads manager (shown panels outlive no world).
std::function<void()> ShowInterstitial(engine::World& w) {
    return [&w] {
        if (ManagerAds* ads = ManagerAds::In(w)) ads->ShowInterstitial();
    };
}

}  // namespace

bool HouseAdFits(const engine::World& w, std::string_view place) {
    const Session& s = Session::Of(w);
    const GameManager* gm = GameManager::Existing(w);
    // The endless ad is held back only during an endless game; in a campaign level, or outside the
    // gameplay scene, it fits.
    if (place == "endless") return !(s.scene == Scene::GAMEPLAY && gm && gm->isEndless);
    if (place == "shop") return s.scene != Scene::SHOP;
    return true;
}

ManagerAds* BuildAds(engine::World& w, engine::GameObject* canvas, GamePlayManager& session,
                     const SessionPanels& panels) {
    engine::GameObject* obj = w.CreateObject("ManagerAds");
    auto* created = obj->AddComponent<ManagerAds>();
    // Settings are loaded only if the new component became the world's manager. The lookup below
    // may therefore return an earlier one, and that one gets the toast.
    if (ManagerAds::In(w) == created) created->settings = LoadAdSettings(AdSettingsPath());
    ManagerAds* ads = ManagerAds::In(w);

    engine::GameObject* toast = UiRect(w, canvas, "Toast", {600, 84}, {0, -490});
    // Not a raycast target, so the notice does not take taps meant for what lies under it.
    toast->AddComponent<engine::Image>("", kToastBack)->raycastTarget = false;
    UiLabel(w, toast, "Text", "", 30, {580, 60}, {0, 0});
    toast->SetActive(false);
    if (ads) ads->toast = toast;

    session.showBanner = [&w] {
        if (ManagerAds* a = ManagerAds::In(w)) a->ShowBanner();
    };
    session.hideBanner = [&w] {
        if (ManagerAds* a = ManagerAds::In(w)) a->HideBanner();
    };
    // Leaving here keeps the panels' hooks as they were; the banner hooks above are already in
    // place.
    if (!engine::AdService::Of(w)) return ads;
    // Only the local provider has these two hooks; with another kind of provider the cast yields
    // null and the block is skipped.
    if (auto* local = dynamic_cast<engine::LocalAdProvider*>(engine::AdService::Of(w))) {
        local->fits = [&w](const engine::HouseAd& ad) { return HouseAdFits(w, ad.place); };
        // The cards' words in the language: "ad." and the English text is the key.
        local->words = [&w](std::string_view text) {
            const Translations& tr = Translations::Of(w);
            const std::string key = "ad." + std::string(text);
            // A missing key falls back to the English text: "Play" without an entry "ad.Play" is
            // shown as "Play".
            return tr.Has(key) ? tr.Get(key) : std::string(text);
        };
    }
    if (panels.gameOver) panels.gameOver->showInterstitial = ShowInterstitial(w);
    if (panels.complete) panels.complete->showInterstitial = ShowInterstitial(w);
    if (PanelMoreLive* more = panels.moreLive) {
        more->showRewardedVideo = [&w](std::function<void(bool)> action) {
            if (ManagerAds* a = ManagerAds::In(w)) a->ShowRewardedVideo(std::move(action));
        };
        // Asked afresh at each call, so the answer follows the manager's current state.
        more->videoReady = [&w] { return ManagerAds::In(w) && ManagerAds::In(w)->IsRewardVideoAvailable(); };
        more->retryVideo = [&w] {
            if (ManagerAds* a = ManagerAds::In(w)) a->RetryRewardedVideo();
        };
    }
    return ads;
}

}  // namespace game
