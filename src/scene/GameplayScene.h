#pragma once
// The gameplay screen's part of the scene "Game": the session panel with its
// heads-up display, the play field (background, level loader, meteor parent,
// markers and wave banner) and the loading screen, wired to each other and to
// the game manager's hooks.
//
// Call after the game manager exists and holds its tuning record: the panel
// wakes at the end of the build and starts a session (the game manager's
// first screen change hides it again).

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

class GameManager;
class GamePlay;
class GamePlayManager;
class LoadingManager;
class LevelLoader;

// The display strip along the top of the gameplay screen: its height (canvas pixels) and the
// world y of its lower edge, under which the field is fully seen.
inline constexpr float kHudStripHeight = 160;
inline constexpr float kHudBottomY = 6.4f - kHudStripHeight / 100;

struct GameplayParts {
    GamePlayManager* session = nullptr;
    GamePlay* gamePlay = nullptr;
    LoadingManager* loading = nullptr;
    LevelLoader* loadMap = nullptr;
    // The display along the top of the screen (a UI object under the panel) and its pause
    // button, for the ship's btnPause and its rocket button.
    engine::GameObject* hud = nullptr;
    engine::GameObject* pauseButton = nullptr;
};

// Fills `panel` (a full-screen UI object under `canvas`, made when null) with the session and
// its display, `field` (a scene root, made when null) with the play field, and adds the loading
// screen under `canvas`. `logo` is the home screen's logo that the loading screen borrows (may be
// null). Sets the game manager's gamePlayManager, playField, loadManager and sessionScore.
GameplayParts BuildGameplay(engine::World& w, GameManager& gm, engine::GameObject* canvas,
                            engine::GameObject* panel = nullptr, engine::GameObject* field = nullptr,
                            engine::GameObject* logo = nullptr);

}  // namespace game
