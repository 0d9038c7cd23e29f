#pragma once
// The shop screen's panel: the purse and the way back home. The upgrade
// tracks it sells are an UpgradeManager on the same screen.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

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
