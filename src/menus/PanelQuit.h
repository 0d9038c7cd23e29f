#pragma once
// The small question that Esc on the home screen asks: quit the game? Yes
// asks the system to end the game (it closes as the window's close button
// does); No, Esc or a tap outside the dialog closes the question.
//
// Keys: the arrows and Tab move the focus (it starts on No), Enter presses
// the focused button; Y quits; Escape or N stay.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace game {

class PanelQuit final : public engine::Component {
  public:
    // Set in the scene.
    engine::Handle<engine::Button> btnYes, btnNo;
    engine::Handle<engine::GameObject> goBg;

    void OnEnable() override;
    void Update() override;
    void OnPointerClick(const engine::PointerEventData& e) override;

    // Press feedback, then the system's Quit.
    void ClickYes(engine::GameObject* button);
    // Press feedback, then Hide.
    void ClickNo(engine::GameObject* button);

  private:
    uint64_t openFrame_ = 0;
};

}  // namespace game
