#include "scene/AdScene.h"

#include "engine/services/AdService.h"
#include "engine/ui/Image.h"
#include "menus/ManagerAds.h"
#include "scene/UiBuild.h"
#include "session/GamePlayManager.h"
#include "session/PanelComplete.h"
#include "session/PanelGameOver.h"
#include "session/PanelMoreLive.h"

namespace game {
namespace {

constexpr engine::Color kToastBack{0.04f, 0.05f, 0.16f, 0.92f};

void ShowInterstitial() {
    if (ManagerAds* ads = ManagerAds::Ins) ads->ShowInterstitial();
}

}  // namespace

ManagerAds* BuildAds(engine::World& w, engine::GameObject* canvas, GamePlayManager& session,
                     const SessionPanels& panels) {
    engine::GameObject* obj = w.CreateObject("ManagerAds");
    auto* created = obj->AddComponent<ManagerAds>();
    if (ManagerAds::Ins == created) created->settings = LoadAdSettings(AdSettingsPath());
    ManagerAds* ads = ManagerAds::Ins;

    engine::GameObject* toast = UiRect(w, canvas, "Toast", {600, 84}, {0, -490});
    toast->AddComponent<engine::Image>("", kToastBack)->raycastTarget = false;
    UiLabel(w, toast, "Text", "", 30, {580, 60}, {0, 0});
    toast->SetActive(false);
    if (ads) ads->toast = toast;

    session.showBanner = [] {
        if (ManagerAds* a = ManagerAds::Ins) a->ShowBanner();
    };
    session.hideBanner = [] {
        if (ManagerAds* a = ManagerAds::Ins) a->HideBanner();
    };
    if (!engine::AdService::Of(w)) return ads;
    if (panels.gameOver) panels.gameOver->showInterstitial = ShowInterstitial;
    if (panels.complete) panels.complete->showInterstitial = ShowInterstitial;
    if (PanelMoreLive* more = panels.moreLive) {
        more->showRewardedVideo = [](std::function<void(bool)> action) {
            if (ManagerAds* a = ManagerAds::Ins) a->ShowRewardedVideo(std::move(action));
        };
        more->videoReady = [] { return ManagerAds::Ins && ManagerAds::Ins->IsRewardVideoAvailable(); };
    }
    return ads;
}

}  // namespace game
