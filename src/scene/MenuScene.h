#pragma once
// The home screen and the shop screen of the scene "Game", each a full-screen
// panel under the canvas with its keyboard focus.
//
// Object names others look up: on the home panel "BtnClassic", "BtnEndless",
// "BtnShop", "BtnRateGame", "BtnSettings", "BtnMoreGame", "Logo" (with "Rocket" and
// "Rocket1"), "Slide", "PanelSetting"; on the shop panel "BtnBack",
// "BtnUpgradePower", "BtnUpgradeMax".

#include "engine/core/GameObject.h"
#include "engine/core/Vec3.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace game {

class HomeManager;
class MenuNotice;
class ShopManager;
class UpgradeManager;

struct HomeParts {
    engine::GameObject* panel = nullptr;
    HomeManager* home = nullptr;
    // The logo that the loading screen borrows.
    engine::GameObject* logo = nullptr;
};

struct ShopParts {
    engine::GameObject* panel = nullptr;
    ShopManager* shop = nullptr;
    UpgradeManager* upgrades = nullptr;
};

// The notice of a menu screen (empty most of the time), "TxtNotice": a box of `size` at `pos`
// from `anchor`, wrapping its lines inside it.
MenuNotice* AddMenuNotice(engine::World& w, engine::GameObject* screen, engine::Vec2 pos, engine::Vec2 size,
                          engine::Vec2 anchor = {0.5f, 0.5f}, int fontSize = 24,
                          engine::TextAlign align = engine::TextAlign::Center);

// "HomeManager" under `canvas`, with its settings panel. Built hidden (the game manager shows it).
HomeParts BuildHomeScreen(engine::World& w, engine::GameObject* canvas);
// "ShopManager" under `canvas`, with the upgrade tracks. Built hidden.
ShopParts BuildShopScreen(engine::World& w, engine::GameObject* canvas);

}  // namespace game
