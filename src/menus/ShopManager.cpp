/*
 * Redraws the purse text on each Coin event; OnEnable posts one itself, so the text is right
 * whenever the shop shows, and the back button leads home.
 */
#include "menus/ShopManager.h"

#include "shell/EventDispatcherExtension.h"
#include "shell/Extensions.h"
#include "shell/PanelClick.h"

namespace game {

void ShopManager::Awake() {
    RegisterListener(this, EventID::Coin, [this](const engine::Value&) { ShowCoin(txtCoin.get()); });
}

void ShopManager::OnEnable() {
    PostEvent(this, EventID::Coin, engine::Value(0));
}

void ShopManager::ClickBack(engine::GameObject* button) {
    ClickWhileOpen(*this, button,
                   [](ShopManager& s) { GameManager::Instance(s.world()).ChangeState(Scene::HOME); });
}

}  // namespace game
