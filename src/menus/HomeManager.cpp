/*
 * Runs the home screen: it takes the logo back on each showing, starts the rockets, refreshes the
 * purse and lays out the round buttons. Awake must have noted the logo's place and registered the
 * coin listener for OnEnable to use them. The light sweep runs apart from this, restarting itself
 * from its own completion. Button actions go through ClickWhileOpen with lambdas that capture
 * nothing and get the panel as an argument.
 */
#include "menus/HomeManager.h"

#include <utility>

#include "engine/core/Ease.h"
#include "engine/core/Log.h"
#include "engine/core/TweenManager.h"
#include "engine/core/World.h"
#include "engine/paths/WaypointFollower.h"
#include "engine/paths/WaypointPaths.h"
#include "engine/services/SystemServices.h"
#include "engine/ui/RectTransform.h"
#include "menus/PanelLeaderboard.h"
#include "menus/PanelSetting.h"
#include "shell/EventDispatcherExtension.h"
#include "shell/Extensions.h"
#include "shell/GameManager.h"
#include "shell/OnlineRuns.h"
#include "shell/PanelClick.h"

namespace game {

// The logo's index is noted only while the logo is a child of this panel. Under another parent its
// index would mean nothing here, so logoIndex_ then keeps its 0.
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
    // The listener from Awake ignores the value and redraws the purse, so the 0 is not an amount.
    PostEvent(this, EventID::Coin, engine::Value(0));
    ArrangeRoundButtons();
}

namespace {

bool OnlineScoresShown(engine::World& w) {
    OnlineRuns* online = w.GetService<OnlineRuns>();
    return online && online->HasServer() && online->On(w);
}

}  // namespace

// Works in two passes: the first counts the buttons to show, the second places them, because each
// position depends on the total. OnEnable calls it, and so does Update when the scores switch
// changes.
void HomeManager::ArrangeRoundButtons() {
    // A store link without an address is not shown.
    const GameConfig& config = GameManager::Instance(world()).config;
    // Kept so that Update can tell a change from the state last laid out; without it the row would
    // be laid out again each frame.
    scoresShown_ = OnlineScoresShown(world());
    const std::pair<const char*, bool> buttons[] = {{"BtnRateGame", !config.urlRateGame.empty()},
                                                    {"BtnSettings", true},
                                                    {"BtnScores", scoresShown_},
                                                    {"BtnMoreGame", !config.urlMoreGame.empty()}};
    int shown = 0;
    for (const auto& [name, on] : buttons) shown += on ? 1 : 0;
    int i = 0;
    for (const auto& [name, on] : buttons) {
        engine::GameObject* b = gameObject().FindChild(name);
        if (!b) continue;
        b->SetActive(on);
        if (!on) continue;
        auto* rt = b->GetComponent<engine::RectTransform>();
        // Centres the row on x = 0. With three buttons the offsets are -1, 0 and 1, giving -200, 0
        // and 200; with two they are -0.5 and 0.5, giving -100 and 100. Only shown buttons advance
        // i, so a hidden one leaves no gap.
        const float x = (static_cast<float>(i++) - static_cast<float>(shown - 1) / 2.f) * kRoundSpacing;
        if (rt) rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
    }
}

void HomeManager::Update() {
    if (OnlineScoresShown(world()) != scoresShown_) ArrangeRoundButtons();
}

void HomeManager::OnClickScores(engine::GameObject* button) {
    ClickWhileOpen(*this, button, [](HomeManager& h) { Show(h.panelLeaderboard.get(), 1); });
}

// One pass is a second's wait and a two-second fall. The light goes back to the top first, since
// the pass before left it at the bottom.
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
    // Without the path service or the named path this logs an error and leaves the rockets alone;
    // the rest of the screen still works.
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
        // This runs on each showing, so a follower added earlier is used again and the component
        // is added once.
        if (!follower) follower = r->AddComponent<engine::WaypointFollower>();
        follower->Follow(path, kRocketSpeed, /*loop=*/true, /*face=*/true);
        // Follow comes first, then the start distance: 0 for the first rocket, half the length for
        // the second. On a path 12 units long that is 0 and 6.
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
        // The mode and level are set before the scene change, so the new scene can read them as it
        // starts.
        gm.level = 1;
        gm.isEndless = true;
        gm.ChangeState(Scene::GAMEPLAY);
    });
}

void HomeManager::OnClickRate(engine::GameObject* button) {
    // Checked before ClickWhileOpen, so without an address the press does nothing at all.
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
