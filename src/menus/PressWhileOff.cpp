#include "menus/PressWhileOff.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

void PressWhileOff::OnPointerClick(const engine::PointerEventData& /*e*/) {
    const auto* b = gameObject().GetComponent<engine::Button>();
    if (b && !b->interactable() && onPress) onPress();
}

}  // namespace game
