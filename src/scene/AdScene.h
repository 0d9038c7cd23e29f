#pragma once
// The advertising service of the scene "Game" and the places that call it:
// the gameplay screen's banner, the result panels' interstitial, the continue
// offer's rewarded video, and the notice that a share was copied.

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "scene/PanelScene.h"

namespace game {

class GamePlayManager;
class ManagerAds;

// Creates the "ManagerAds" object (the first one of the run stays, later ones remove
// themselves) with the settings of assets/config/ads.json, puts the share notice on `canvas`
// and wires the session and its panels to the service. Without an engine::AdService the
// panels take their no-service path: no interstitial, the video button dimmed.
ManagerAds* BuildAds(engine::World& w, engine::GameObject* canvas, GamePlayManager& session,
                     const SessionPanels& panels);

// Whether a house ad that shows off `place` ("endless", "shop"; empty: nothing) may show now:
// never the mode or the screen the player is on.
bool HouseAdFits(const engine::World& w, std::string_view place);

}  // namespace game
