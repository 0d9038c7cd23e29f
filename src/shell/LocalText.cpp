#include "shell/LocalText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "shell/Translations.h"

namespace game {

void LocalText::Refresh() {
    if (auto* t = gameObject().GetComponent<engine::Text>()) t->SetText(Tr(world(), key));
}

}  // namespace game
