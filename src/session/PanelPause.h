#pragma once
// The pause panel over the play field, opened by the session at time scale 0:
// resume, play the level again from its first wave, or go back home. Its
// sound and music switches show the saved state and flip it.
//
// Keys: the arrows and Tab move the focus (it starts on Resume), Enter presses
// the focused button; Escape or P resume; R plays again; H goes home; S and M flip
// the switches.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

class PanelPause final : public engine::Component {
  public:
    // Set in the scene: the check boxes of the switches (each the image of its own button).
    engine::Handle<engine::Image> checkSound;
    engine::Handle<engine::Image> checkMusic;
    // The buttons, for the keys.
    engine::Handle<engine::Button> btnResume, btnAgain, btnMenu;

    // Shows the switches' state; a screen change that hides the gameplay screen closes the panel.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Hide (time scale 1), then the session plays on.
    void ClickResume(engine::GameObject* button);
    // Hide, then the gameplay screen again: the level restarts with every counter reset.
    void ClickAgain(engine::GameObject* button);
    // Hide, then the home screen.
    void ClickMenu(engine::GameObject* button);
    // Flip the switch, shown on the pressed button's own image. No press feedback.
    void ClickSound(engine::GameObject* button);
    void ClickMusic(engine::GameObject* button);

  private:
    uint64_t openFrame_ = 0;
};

}  // namespace game
