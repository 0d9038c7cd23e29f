#pragma once
// The continue offer over the game-over panel: continue for 500 coins or for
// a rewarded video. A continue closes both panels, drops the weapon level by
// three in an endless run (never below 1; a classic run keeps it) and brings
// the ship back in; health, rockets, mana, score and the wave in progress go
// on. A tap outside the dialog (on the dimmed background) closes the offer and
// leaves the game-over panel. HOME and RESTART leave the run from the offer
// itself, as the game-over panel's do: with no offer usable the player is never
// left with only the way back.
//
// Keys: the arrows and Tab move the focus over the usable offers and HOME and
// RESTART, Enter presses the focused one; C pays with coins (when affordable),
// R restarts, H goes home; Escape closes the offer.

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/GameTypes.h"

namespace game {

class PanelGameOver;

class PanelMoreLive final : public engine::Component {
  public:
    static constexpr int32_t kPrice = 500;

    // Set in the scene: the dimmed background around the dialog, the pay-with-coins button and
    // the game-over panel under this one.
    engine::Handle<engine::GameObject> goBg;
    engine::Handle<engine::Button> btnBuyCoin;
    engine::Handle<PanelGameOver> panelGameOver;
    engine::Handle<engine::Button> btnShowVideo;
    engine::Handle<engine::Button> btnHome, btnRestart;
    // The purse ("Coin: N") and, while the coin button is dimmed, how many coins are missing.
    engine::Handle<engine::Text> txtPurse, txtMissing;
    // Says that no video can be watched now (empty while one can).
    engine::Handle<engine::Text> txtVideo;
    // The advertising service's rewarded video: shows one and later calls back with whether it
    // was watched to the reward. Unset (no service on this platform), the video button does
    // nothing.
    std::function<void(std::function<void(bool)>)> showRewardedVideo;
    // Whether a video is loaded; the video button is dimmed (and inert) while it is not.
    std::function<bool()> videoReady;
    // Asks the advertising service for a video again (the offer opened without one).
    std::function<void()> retryVideo;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // A tap that lands on goBg closes the offer.
    void OnPointerClick(const engine::PointerEventData& e) override;

    // Activates the offer; the coin button is interactive exactly with 500 coins or more.
    void ShowPanel();
    // Press feedback, then Continues (only while affordable).
    void ClickBuyCoin(engine::GameObject* button);
    // Press feedback, then the rewarded video; MoreLive when it was watched to the reward.
    void ClickShowVideo(engine::GameObject* button);
    // Press feedback, then both panels close and the game goes home (or plays the level again).
    void ClickHome(engine::GameObject* button);
    void ClickRestart(engine::GameObject* button);
    // Pays 500 coins, then MoreLive.
    void Continues();
    // Closes this panel and the game-over panel (time scale 1), applies the weapon rule of the
    // mode and brings the ship in (PLAY).
    void MoreLive();

    // The frame in which the offer last closed (its keys must not reach the panel under it).
    uint64_t closedFrame() const { return closedFrame_; }

  private:
    bool VideoLive() const;
    void LeaveTo(engine::GameObject* button, Scene scene);
    void ShowVideoState();

    uint64_t openFrame_ = 0;
    uint64_t closedFrame_ = 0;
    bool videoLive_ = false;
};

}  // namespace game
