#pragma once
// The small panels of the scene "Game": pause, level complete, game over and
// the continue offer over the gameplay screen, and the settings panel over
// the home screen. Each is a full-screen UI object (a dimmed backdrop that
// takes every press, with the dialog on it), built inactive.
//
// Scene wiring, after BuildGameplay:
//   BuildSessionPanels(w, gameplayPanel, *parts.session);
//   PanelSetting* settings = BuildSettingPanel(w, homePanel);
//   // the home screen's settings button: Show(settings, 1)

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

class GamePlayManager;
class PanelComplete;
class PanelGameOver;
class PanelMoreLive;
class PanelPause;
class PanelQuit;
class PanelLeaderboard;
class PanelSetting;

struct SessionPanels {
    PanelPause* pause = nullptr;
    PanelComplete* complete = nullptr;
    PanelGameOver* gameOver = nullptr;
    PanelMoreLive* moreLive = nullptr;
};

// Builds the four panels as the last children of `parent` (the gameplay screen's panel, so a
// screen change closes them; they draw over its display) and sets the session's panelPause,
// panelComplete and panelGameOver. Object names: "PanelPause", "PanelComplete",
// "PanelGameOver", "PanelMoreLive".
SessionPanels BuildSessionPanels(engine::World& w, engine::GameObject* parent, GamePlayManager& session);

// The settings panel "PanelSetting" as the last child of `parent` (the home screen's panel).
PanelSetting* BuildSettingPanel(engine::World& w, engine::GameObject* parent);

// The quit question "PanelQuit" as the last child of `parent` (the home screen's panel).
PanelQuit* BuildQuitPanel(engine::World& w, engine::GameObject* parent);

// The online scores' board (hidden), over everything of `parent`.
PanelLeaderboard* BuildLeaderboardPanel(engine::World& w, engine::GameObject* parent);

}  // namespace game
