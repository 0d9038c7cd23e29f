#pragma once
// The game-over panel, opened at time scale 0 two seconds after the ship dies.
// It shows the score and the stored high score (it does not update it) and
// offers home, a continue (the continue panel opens over it) and a full
// restart of the level.
//
// Keys: the arrows and Tab move the focus (it starts on Continue), Enter
// presses the focused button; C continue; R restart; H or Escape home (while the continue
// panel is closed).

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class PanelMoreLive;

class PanelGameOver final : public engine::Component {
  public:
    // Set in the scene.
    engine::Handle<engine::Text> txtScore, txtHighScore;
    engine::Handle<PanelMoreLive> moreLive;
    // The buttons, for the keys.
    engine::Handle<engine::Button> btnHome, btnContinues, btnRestart;
    // The advertising service's interstitial; unset, there is no service and none is shown.
    std::function<void()> showInterstitial;

    void OnEnable() override;
    // A screen change under the panel closes it (and the continue offer).
    void OnDisable() override;
    void Update() override;

    // Hide, then the home screen.
    void ClickHome(engine::GameObject* button);
    // Opens the continue panel; this panel stays open under it.
    void ClickContinues(engine::GameObject* button);
    // Hide, then the gameplay screen again: a full restart of the level.
    void ClickRestart(engine::GameObject* button);

  private:
    uint64_t openFrame_ = 0;
};

}  // namespace game
