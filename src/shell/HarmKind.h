#pragma once
// What an enemy is, in the words of a run's death cause ("chicken", "meteor",
// "boss", ...): put on the enemy's object by its builder; the ship reads it
// when that enemy rams it.

#include <string_view>

#include "engine/core/Component.h"

namespace game {

class HarmKind final : public engine::Component {
  public:
    std::string_view what = "enemy";
};

}  // namespace game
