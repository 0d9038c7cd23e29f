#pragma once
// A result panel's line saying how the run's sending to the score server
// stands ("ONLINE: VERIFIED"); empty without online scores. It reads the
// status only when it changed, so it costs nothing per frame.

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class OnlineStatusText final : public engine::Component {
  public:
    void OnEnable() override;
    void Update() override;

  private:
    uint64_t changes_ = ~uint64_t{0};
};

}  // namespace game
