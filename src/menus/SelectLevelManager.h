#pragma once
// The level-select screen: a scrolling map of numbered level buttons climbing
// from the bottom, joined by a dashed path. Levels unlock in order; the saved
// "max" is the highest unlocked level, and the buttons up to it are the only
// interactive ones. The button of the level chosen last ("level") pulses and
// carries the highlight, and the map opens scrolled so that it is in view.
// Pressing an open button chooses that level and opens the pre-level shop,
// whose start button begins it; a locked one shakes.
//
// Keys: the arrows move a focus between the open levels (and the pack switch
// when there is one), Enter chooses the focused level or switches the pack,
// Esc goes back home.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
class FocusNavigator;
class ScrollView;
}  // namespace engine

namespace game {

class Lines;
class LevelButton;
class PanelShop;
class PanelLeaderboard;

class SelectLevelManager final : public engine::Component {
  public:
    // The chosen level's pulse.
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 0.8f;

    // Set in the scene.
    engine::Handle<engine::Text> txtCoin;
    engine::Handle<PanelShop> panelShop;
    // Level i + 1 at index i; each button's child text "Text" shows its number.
    std::vector<engine::Handle<engine::Button>> btnLevels;
    // The scroll content that holds the buttons.
    engine::Handle<engine::GameObject> trnContent;
    // The highlight placed on the chosen level's button.
    engine::Handle<engine::GameObject> goEff;
    engine::Handle<Lines> lines;
    engine::Handle<engine::ScrollView> scroll;
    engine::Handle<engine::Button> btnBack;
    // The scores of the chosen level (shown with online scores on and a server set).
    engine::Handle<engine::GameObject> btnScores;
    engine::Handle<PanelLeaderboard> panelLeaderboard;
    // The level pack switch in the header (only when packs were found) and what it does: the
    // next pack's levels, or the reason a broken pack cannot be played.
    engine::Handle<engine::Button> btnPack;
    std::function<void()> switchPack;
    // The keys' focus over the open levels.
    engine::Handle<engine::FocusNavigator> keys;

    // Writes the defaults of "level" and "max", listens for coin changes, reads which levels
    // end with a boss and gives every level button its one click action.
    void Awake() override;
    // Purse, shop closed, path, looks, highlight, interactive buttons, scroll (see the header).
    void OnEnable() override;
    // Keeps the key focus in view.
    void Update() override;

    // Unlocks the level after the game manager's level: "max" becomes level + 1 unless it is
    // already as high. "max" never decreases; beyond the last button every level is open.
    void SetNextLevel();
    // A level button's action, through the press feedback: chooses the level written on it,
    // saves "level", opens the pre-level shop and ends the button's pulse.
    void OnClickButton(engine::Button* btn);
    // Through the press feedback: the home screen.
    void ClickBack(engine::GameObject* button);
    // Opens the scores panel on the chosen level's board.
    void ClickScores(engine::GameObject* button);
    // Through the press feedback: switchPack.
    void ClickPack(engine::GameObject* button);

    int32_t LevelCount() const { return static_cast<int32_t>(btnLevels.size()); }
    // Buttons 1 to "max" interactive, the rest not (only buttons that exist).
    void UnlockButtons();
    // The button of level n (1-based); nullptr outside the map.
    engine::Button* ButtonOf(int32_t level) const;
    // The level whose button pulses: the saved "level" within the map.
    int32_t ChosenLevel() const;

  private:
    void RefreshLooks();
    void Highlight(engine::Button& b);

    engine::Handle<engine::Button> pulsing_;
    engine::Handle<engine::Button> lastFocus_;
};

}  // namespace game
