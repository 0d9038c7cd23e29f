#pragma once
// Opens the screen the command line asks for: waits for the home screen to
// open, then goes on as its buttons would (a classic level or the endless
// mode straight into play, the level map or the shop, or the settings panel
// over the home screen), and removes itself.

#include <cstdint>

#include "engine/core/Component.h"
#include "shell/GameTypes.h"

namespace app {

class DirectStart final : public engine::Component {
  public:
    // GAMEPLAY starts `level` at `wave` (or the endless mode); SELECTLEVEL and SHOP open that screen;
    // HOME opens the settings panel on it.
    DirectStart(game::Scene screen, int32_t level, bool endless, int32_t wave = 1)
        : screen_(screen), level_(level), endless_(endless), wave_(wave) {}
    void Update() override;
    bool done() const { return done_; }

  private:
    game::Scene screen_;
    int32_t level_;
    bool endless_;
    int32_t wave_;
    bool done_ = false;
};

}  // namespace app
