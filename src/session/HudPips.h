#pragma once
// A row of pips on the heads-up display: the first `count` children show the
// lit pip, the others the dark one.

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"

namespace game {

class HudPips final : public engine::Component {
  public:
    static constexpr std::string_view kOn = "pip_on";
    static constexpr std::string_view kOff = "pip_off";

    // Lights the first `count` pips (clamped to the row).
    void SetCount(int32_t count);
    int32_t count() const { return count_; }

  private:
    int32_t count_ = 0;
};

}  // namespace game
