/*
 * Draws the sound and music switches from the game manager's flags; a null image is skipped.
 */
#include "session/PanelCheckBoxes.h"

#include "shell/GameManager.h"

namespace game {

void ShowChecks(engine::Image* checkSound, engine::Image* checkMusic) {
    const GameManager& gm = GameManager::Instance();
    if (checkSound) checkSound->SetSprite(gm.checks[gm.sound ? 1 : 0]);
    if (checkMusic) checkMusic->SetSprite(gm.checks[gm.music ? 1 : 0]);
}

// A null button gives null, which ShowChecks accepts.
engine::Image* CheckOf(engine::GameObject* button) {
    return button ? button->GetComponent<engine::Image>() : nullptr;
}

}  // namespace game
