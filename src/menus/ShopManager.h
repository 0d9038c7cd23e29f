#pragma once
// The shop screen's panel: the purse and the way back home. The upgrade
// tracks it sells are an UpgradeManager on the same screen.

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Text.h"

namespace game {

class ShopManager final : public engine::Component {
  public:
    // Set in the scene.
    engine::Handle<engine::Text> txtCoin;

    void Awake() override;
    void OnEnable() override;

    // The back button's action, through the press feedback: the home screen.
    void ClickBack(engine::GameObject* button);
};

}  // namespace game
