#pragma once
// The scene "Game": the UI canvas with the four screen panels (home, level
// select, gameplay, shop), the play-field root, the sound manager with its
// clips and the game manager wired to all of them.
//
// Object names others look up: "Canvas", "HomeManager", "SelectLevelManager",
// "GamePlayManager", "ShopManager" (panels under the canvas), "GamePlay" (the
// play-field root, a scene root, inactive until a session shows it),
// "SoundManager", "GameManager".

#include "engine/core/World.h"

namespace game {

inline constexpr const char* kGameSceneName = "Game";

// Registers "Game" with the world (building it is what loading the scene runs).
void RegisterGameScene(engine::World& w);
// Builds the scene's objects into the world now.
void BuildGameScene(engine::World& w);

}  // namespace game
