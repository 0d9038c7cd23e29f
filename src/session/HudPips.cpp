/*
 * Lights a row of child images up to a given count, redrawing the whole row on each call.
 */
#include "session/HudPips.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

void HudPips::SetCount(int32_t count) {
    engine::GameObject& row = gameObject();
    const auto n = static_cast<int32_t>(row.childCount());
    // With 5 children, 7 becomes 5 and -2 becomes 0; count() returns this clamped value.
    count_ = count < 0 ? 0 : (count > n ? n : count);
    for (int32_t i = 0; i < n; ++i)
        if (auto* img = row.GetChild(static_cast<size_t>(i))->GetComponent<engine::Image>())
            img->SetSprite(i < count_ ? kOn : kOff);
}

}  // namespace game
