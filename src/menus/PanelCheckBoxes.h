#pragma once
// The sound and music check boxes shared by the pause and settings panels.
//
// Keys: S and M flip the switches.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"

namespace game {

// Shows the game manager's switches: entry 1 of its check sprites when on, entry 0 when off.
void ShowChecks(engine::World& w, engine::Image* checkSound, engine::Image* checkMusic);

// GameManager's ChangeSound / ChangeMusic, shown on the pressed check box's own image.
void FlipSound(engine::World& w, engine::GameObject* checkBox);
void FlipMusic(engine::World& w, engine::GameObject* checkBox);

// S or M down this frame flips that switch as a press on its check box would.
void FlipByKey(engine::World& w, const engine::Input& in, const engine::Handle<engine::Image>& checkSound,
               const engine::Handle<engine::Image>& checkMusic);

}  // namespace game
