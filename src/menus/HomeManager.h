#pragma once
// The home screen's panel: the logo with two small rockets circling it, a
// light that sweeps down over the menu buttons every three seconds, the purse,
// and the buttons of the classic and endless modes, the shop, the settings,
// the store's rating page and the maker's other games.
//
// The loading screen borrows the logo while a level loads; the home screen
// takes it back, at its old place among the panel's children, each time it
// shows.

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class PanelSetting;
class PanelLeaderboard;

class HomeManager final : public engine::Component {
  public:
    // Name of the waypoint path the rockets fly.
    static constexpr const char* kRocketPath = "rocket";
    // World units per second along it.
    static constexpr float kRocketSpeed = 5;
    // The sweep: from y = kSweepTop down to kSweepBottom (world), after kSweepWait seconds,
    // over kSweepSeconds.
    static constexpr float kSweepTop = 3.5f;
    static constexpr float kSweepBottom = -3.5f;
    static constexpr float kSweepWait = 1;
    static constexpr float kSweepSeconds = 2;
    // Between the centres of the round buttons in their row.
    static constexpr float kRoundSpacing = 200;

    // Set in the scene.
    engine::Handle<PanelSetting> panelSetting;
    // The online scores' board and its button (shown only with online scores on).
    engine::Handle<PanelLeaderboard> panelLeaderboard;
    engine::Handle<engine::GameObject> btnScores;
    engine::Handle<engine::GameObject> effButton;
    engine::Handle<engine::GameObject> trnRocket;
    engine::Handle<engine::GameObject> trnRocket1;
    engine::Handle<engine::GameObject> trnLogo;
    engine::Handle<engine::Text> txtCoin;

    void Awake() override;
    void OnEnable() override;

    // One pass of the sweeping light; it runs itself again when done.
    void Eff();
    // Starts the rockets around the logo (the loading screen calls it too). The second rocket
    // starts half a lap ahead of the first, so the two never fly as one.
    void EffLogo();

    // Button actions, each through the press feedback.
    void OnClickClassic(engine::GameObject* button);
    void OnClickEndless(engine::GameObject* button);
    void OnClickRate(engine::GameObject* button);
    void OnClickMoreGame(engine::GameObject* button);
    void OnClickSetting(engine::GameObject* button);
    void OnClickShop(engine::GameObject* button);
    void OnClickScores(engine::GameObject* button);
    // Follows the online scores switch, which the settings panel over this screen may flip.
    void Update() override;

  private:
    // The round buttons shown (store links need an address, SCORES online scores), side by side.
    void ArrangeRoundButtons();
    bool scoresShown_ = false;

    // The logo's place among the panel's children, kept for its return.
    size_t logoIndex_ = 0;
};

}  // namespace game
