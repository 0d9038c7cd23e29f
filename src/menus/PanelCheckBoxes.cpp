/*
 * Passes presses on the sound and music boxes, by click or by key, to the game manager and draws
 * the state of its switches. A key press takes the same route as a click, through the box's object
 * to its image.
 */
#include "menus/PanelCheckBoxes.h"

#include "shell/GameManager.h"
#include "shell/PanelKeys.h"

namespace game {
namespace {

// The image a switch button shows its state on: the button's own image.
engine::Image* CheckOf(engine::GameObject* button) {
    return button ? button->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

void ShowChecks(engine::World& w, engine::Image* checkSound, engine::Image* checkMusic) {
    const GameManager& gm = GameManager::Instance(w);
    // A null image is skipped, so a panel may have just one of the boxes.
    if (checkSound) checkSound->SetSprite(gm.checks[gm.sound ? 1 : 0]);
    if (checkMusic) checkMusic->SetSprite(gm.checks[gm.music ? 1 : 0]);
}

void FlipSound(engine::World& w, engine::GameObject* checkBox) {
    GameManager::Instance(w).ChangeSound(CheckOf(checkBox));
}

void FlipMusic(engine::World& w, engine::GameObject* checkBox) {
    GameManager::Instance(w).ChangeMusic(CheckOf(checkBox));
}

void FlipByKey(engine::World& w, const engine::Input& in, const engine::Handle<engine::Image>& checkSound,
               const engine::Handle<engine::Image>& checkMusic) {
    // When S and M go down in the same frame, only the sound flips.
    if (AnyKeyDown(in, engine::Key::S)) {
        FlipSound(w, ObjectOf(checkSound));
    } else if (AnyKeyDown(in, engine::Key::M)) {
        FlipMusic(w, ObjectOf(checkMusic));
    }
}

}  // namespace game
