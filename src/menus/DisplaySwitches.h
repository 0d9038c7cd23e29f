#pragma once
// The settings panel's display switches: fullscreen and vsync. They act through the system
// services (the desktop window) and are kept in the settings file; where there is no window to
// set, their rows are not shown.

#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace game {

// The front end has display options to set.
bool HasDisplaySwitches(engine::World& w);
// Shows both switches on their check boxes (entry 1 of the check sprites when on); hides their
// rows where there is nothing to set.
void ShowDisplaySwitches(engine::World& w, engine::Image* checkFullscreen, engine::Image* checkVsync);
// Flips that option, keeps it in the settings file and shows it.
void FlipFullscreen(engine::World& w, engine::Image* check);
void FlipVsync(engine::World& w, engine::Image* check);

}  // namespace game
