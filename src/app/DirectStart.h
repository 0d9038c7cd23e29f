#pragma once
// Starts a classic level or the endless mode straight from the command line:
// waits for the home screen to open, then goes to the gameplay screen as its
// buttons would, and removes itself.

#include <cstdint>

#include "platform/Component.h"

namespace app {

class DirectStart final : public engine::Component {
  public:
    DirectStart(int32_t level, bool endless) : level_(level), endless_(endless) {}
    void Update() override;
    bool done() const { return done_; }

  private:
    int32_t level_;
    bool endless_;
    bool done_ = false;
};

}  // namespace app
