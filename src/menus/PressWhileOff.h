#pragma once
// A press on a button that is not interactable (a grey plus that the purse
// cannot pay for): runs onPress, so that a refusal answers the press instead
// of nothing happening.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TweenManager.h"

namespace game {

// The answer to a buy the purse cannot pay for: `button` shakes sideways with the locked knock
// (a press during a shake starts it again from where the button rests; `shake` and `restX` are
// the caller's to keep).
void ShakeRefused(engine::GameObject& button, engine::Tween& shake, float& restX);
// "NEED 40 MORE COINS" ("NEED 1 MORE COIN").
std::string NeedMoreCoins(engine::World& w, int32_t missing);

class PressWhileOff final : public engine::Component {
  public:
    std::function<void()> onPress;

    void OnPointerClick(const engine::PointerEventData& e) override;
};

}  // namespace game
