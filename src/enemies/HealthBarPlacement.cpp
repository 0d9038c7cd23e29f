/*
 * Recomputes the bar's offset from its parent's world height on every update.
 */
#include "enemies/HealthBarPlacement.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace game {

void HealthBarPlacement::Update() {
    engine::GameObject& bar = gameObject();
    const engine::GameObject* boss = bar.parent();
    if (!boss) return;
    const float bossY = boss->position().y;
    // With the boss at y = 5 and topY = 5.8 the offset is 0.8 instead of 1.3.
    bar.SetLocalPosition({0, std::min(bossY + aboveBoss, topY) - bossY, 0});
}

}  // namespace game
