#pragma once
// The frames every dialog panel is built in: the dimmed full-screen backdrop and the dialog.

#include "engine/core/GameObject.h"
#include "engine/core/Vec3.h"
#include "engine/core/World.h"

namespace game {

inline constexpr engine::Vec2 kDialog{600, 700};

// A full-screen panel, inactive: a dimmed backdrop that takes every press behind the dialog.
// `bg`, when given, receives the backdrop.
engine::GameObject* Backdrop(engine::World& w, engine::GameObject* parent, const char* name,
                             engine::GameObject** bg = nullptr);

// The dialog frame; it takes presses, so a tap on it is not a tap on the backdrop. A `solid`
// dialog hides whatever lies under it (the frame itself is translucent).
engine::GameObject* Dialog(engine::World& w, engine::GameObject* panel, engine::Vec2 size = kDialog,
                           engine::Vec2 pos = {0, 40}, bool solid = false);

}  // namespace game
