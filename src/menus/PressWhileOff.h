#pragma once
// A press on a button that is not interactable (a grey plus that the purse
// cannot pay for): runs onPress, so that a refusal answers the press instead
// of nothing happening.

#include <functional>

#include "engine/core/Component.h"

namespace game {

class PressWhileOff final : public engine::Component {
  public:
    std::function<void()> onPress;

    void OnPointerClick(const engine::PointerEventData& e) override;
};

}  // namespace game
