#include "menus/HomeManager.h"

#include "engine/core/Ease.h"
#include "engine/core/Log.h"
#include "engine/core/TweenManager.h"
#include "engine/core/World.h"
#include "engine/paths/WaypointFollower.h"
#include "engine/paths/WaypointPaths.h"
#include "engine/services/SystemServices.h"
#include "menus/PanelSetting.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Extensions.h"
#include "shell/GameManager.h"
#include "shell/PanelClick.h"

namespace game {

void HomeManager::Awake() {
    if (engine::GameObject* logo = trnLogo.get(); logo && logo->parent() == &gameObject())
        logoIndex_ = logo->GetSiblingIndex();
    Eff();
    RegisterListener(this, EventID::Coin, [this](const engine::Value&) { ShowCoin(txtCoin.get()); });
}

void HomeManager::OnEnable() {
    if (engine::GameObject* logo = trnLogo.get(); logo && logo->parent() != &gameObject()) {
        logo->SetParent(&gameObject(), true);
        logo->SetSiblingIndex(logoIndex_);
    }
    EffLogo();
    PostEvent(this, EventID::Coin, engine::Value(0));
    // A store link without an address is not shown.
    const GameConfig& config = GameManager::Instance(world()).config;
    if (engine::GameObject* rate = gameObject().FindChild("BtnRateGame"))
        rate->SetActive(!config.urlRateGame.empty());
    if (engine::GameObject* more = gameObject().FindChild("BtnMoreGame"))
        more->SetActive(!config.urlMoreGame.empty());
}

void HomeManager::Eff() {
    engine::GameObject* light = effButton.get();
    if (!light) return;
    light->SetPosition({0, kSweepTop, 0});
    // The light is inside the home panel, so its tween goes with the panel: `this` outlives it.
    // (A handle would not fit in the callback's own room, and the sweep loops for ever.)
    world()
        .tweens()
        .MoveY(light, kSweepBottom, kSweepSeconds)
        .SetDelay(kSweepWait)
        .SetEase(engine::Ease::InOutExpo)
        .OnComplete([this] { Eff(); });
}

void HomeManager::EffLogo() {
    const auto* paths = world().GetService<engine::WaypointPaths>();
    const engine::WaypointPath* path = paths ? paths->Find(kRocketPath) : nullptr;
    if (!path) {
        engine::LogError("home screen: no waypoint path '{}', the logo's rockets stand still", kRocketPath);
        return;
    }
    engine::GameObject* rockets[] = {trnRocket.get(), trnRocket1.get()};
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* r = rockets[i];
        if (!r) continue;
        auto* follower = r->GetComponent<engine::WaypointFollower>();
        if (!follower) follower = r->AddComponent<engine::WaypointFollower>();
        follower->Follow(path, kRocketSpeed, /*loop=*/true, /*face=*/true);
        follower->SetDistance(path->Length() * 0.5f * static_cast<float>(i));
    }
}

void HomeManager::OnClickClassic(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](HomeManager& h) {
        GameManager& gm = GameManager::Instance(h.world());
        gm.isEndless = false;
        gm.ChangeState(Scene::SELECTLEVEL);
    });
}

void HomeManager::OnClickEndless(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](HomeManager& h) {
        GameManager& gm = GameManager::Instance(h.world());
        gm.level = 1;
        gm.isEndless = true;
        gm.ChangeState(Scene::GAMEPLAY);
    });
}

void HomeManager::OnClickRate(engine::GameObject* button) {
    if (GameManager::Instance(world()).config.urlRateGame.empty()) return;
    ClickWhileOpen(*this, button, [](HomeManager& h) {
        engine::SystemServices::Of(h.world()).OpenURL(GameManager::Instance(h.world()).config.urlRateGame);
    });
}

void HomeManager::OnClickMoreGame(engine::GameObject* button) {
    if (GameManager::Instance(world()).config.urlMoreGame.empty()) return;
    ClickWhileOpen(*this, button, [](HomeManager& h) {
        engine::SystemServices::Of(h.world()).OpenURL(GameManager::Instance(h.world()).config.urlMoreGame);
    });
}

void HomeManager::OnClickSetting(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](HomeManager& h) { Show(h.panelSetting.get(), 1); });
}

void HomeManager::OnClickShop(engine::GameObject* button) {
    ClickWhileOpen(*this, button,
                   [](HomeManager& h) { GameManager::Instance(h.world()).ChangeState(Scene::SHOP); });
}

}  // namespace game
