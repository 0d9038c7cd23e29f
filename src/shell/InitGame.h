#pragma once
// The start object: when created it makes a game manager and asks for the
// scene "Game", whose own game manager takes over once it loads.

#include "engine/core/Component.h"

namespace game {

class InitGame final : public engine::Component {
  public:
    static constexpr const char* kGameScene = "Game";

    void Awake() override { Init(); }
    void Init();
};

}  // namespace game
