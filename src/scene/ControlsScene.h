#pragma once
// The controls page of the settings panel (PanelControls), built hidden under `parent` (the home
// screen), over the settings panel.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "menus/PanelControls.h"

namespace game {

PanelControls* BuildControlsPanel(engine::World& w, engine::GameObject* parent);

}  // namespace game
