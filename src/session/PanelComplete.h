#pragma once
// The level-complete panel, opened at time scale 0 at the end of a classic
// level's win sequence. Each time it opens it shows the score, keeps the high
// score ("high"), pays half the score in coins and unlocks the next level; its
// buttons go home, on to the level map with the next level chosen, or replay
// the level in place keeping the score.
//
// Keys: the arrows and Tab move the focus (it starts on Next), Enter presses
// the focused button; N next; R replay; H or Escape home.

#include <array>
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class PanelComplete final : public engine::Component {
  public:
    // Set in the scene.
    // txtLevelTitle: the level's title from the campaign (empty when it has none).
    engine::Handle<engine::Text> txtScore, txtHighScore, txtCoin, txtLevelTitle;
    // How the run's sending to the score server stands (an OnlineStatusText).
    engine::Handle<engine::Text> txtOnline;
    // Left to right; the first StarsFor(hearts lost) are lit, the others dimmed.
    std::array<engine::Handle<engine::Image>, 3> imgStars;
    // The buttons, for the keys (btnNext also turns non-interactive on the last level).
    engine::Handle<engine::Button> btnHome, btnNext, btnRestart;
    // The level-select screen: its SetNextLevel and its number of level buttons. Unset, the
    // panel unlocks by the same rule on the saved "max" and counts the campaign's levels.
    std::function<void()> setNextLevel;
    std::function<int32_t()> levelCount;
    // The advertising service's interstitial; unset, there is no service and none is shown.
    std::function<void()> showInterstitial;

    // Score, high score, reward, unlock (see the header comment). Runs at each opening.
    void OnEnable() override;
    // A screen change under the panel closes it.
    void OnDisable() override;
    void Update() override;

    // Hide, then the home screen.
    void ClickHome(engine::GameObject* button);
    // On the last level the button turns non-interactive and nothing else happens; otherwise
    // Hide, level + 1 (saved as the chosen "level", so the map opens on it), then the level map.
    void ClickNext(engine::GameObject* button);
    // Hide, then the same level again in place: the loader's ResetData and Init and the ship's
    // OnInit. Health, rockets, mana and score keep their values.
    void ClickRestart(engine::GameObject* button);

    // The coins this opening paid.
    int32_t reward() const { return reward_; }
    int32_t LevelCount() const;
    // 3 with no heart lost in the level, 2 with one, 1 with more.
    static int32_t StarsFor(int32_t heartsLost);

  private:
    void UnlockNextLevel();
    void ShowStars(int32_t lit);

    uint64_t openFrame_ = 0;
    int32_t reward_ = 0;
};

}  // namespace game
