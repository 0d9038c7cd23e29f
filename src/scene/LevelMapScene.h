#pragma once
// The level-select screen of the scene "Game": the scrolling map with its 30
// level buttons standing on the points of the path "LevelMap" (assets/paths),
// the dashed path, the top bar with the back button and the purse, and the
// pre-level shop over it.
//
// Object names: the panel "SelectLevelManager", the buttons "Level1",
// "Level2"... and "BtnBack"; the shop "PanelShop" with "BtnStart", "BtnPlus",
// "BtnMinus" and one item per bonus kind, named after the kind ("Rocket").

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "shell/GameConfig.h"

namespace game {

class SelectLevelManager;

// The name of the map's path.
inline constexpr const char* kLevelMapPath = "LevelMap";

// Builds the screen, inactive, as the last child of `canvas`; prices from `config`.
SelectLevelManager* BuildLevelSelectScreen(engine::World& w, engine::GameObject* canvas,
                                           const GameConfig& config);

// The level map's pack switch: shows the next level pack (after the last, the shipped
// campaign). A pack that plays becomes the world's campaign and the map is built again for it;
// a broken one is named with its reason and nothing else changes.
void SwitchLevelPack(engine::World& w);

// Builds the level map again in its place, for the world's campaign and packs as they are now
// (shown again if it was shown).
void RebuildLevelMap(engine::World& w);

}  // namespace game
