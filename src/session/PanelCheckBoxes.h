#pragma once
// The sound and music check boxes shared by the pause and settings panels.

#include "platform/GameObject.h"
#include "platform/Image.h"

namespace game {

// Shows the game manager's switches: entry 1 of its check sprites when on, entry 0 when off.
void ShowChecks(engine::Image* checkSound, engine::Image* checkMusic);

// The image a switch button shows its state on: the button's own image.
engine::Image* CheckOf(engine::GameObject* button);

}  // namespace game
