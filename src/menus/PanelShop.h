#pragma once
// The pre-level shop, opened over the level map when a level is chosen. It
// offers one item per bonus kind; the player selects one (a dim overlay then
// covers the others and the plus and minus buttons show), buys with plus
// while the purse holds more than the price, returns with minus for the full
// price back, and starts the level. What is bought is saved under the kind's
// name (at most keys::MaxBonusCount of a kind) and delivered when the level
// starts.
//
// Taps on the overlay: on another item switch to it, elsewhere inside the
// frame deselect, outside the frame close the shop. With nothing selected a
// tap outside the frame closes it too.
//
// Keys: the arrows select an item, + buys, - returns, Enter starts, Esc closes;
// on a game controller Y buys and X returns.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Text.h"

namespace game {

class ItemShop;

class PanelShop final : public engine::Component {
  public:
    // Set in the scene.
    engine::Handle<engine::Text> txtCoin;
    // The dim overlay behind the selected item.
    engine::Handle<engine::GameObject> goBg;
    engine::Handle<ItemShop> itemSelect;
    // The plus and minus controls, shown while an item is selected.
    engine::Handle<engine::GameObject> trnSelect;
    engine::Handle<engine::Button> btnMinus;
    engine::Handle<engine::Button> btnPlus;
    engine::Handle<engine::Button> btnStart;
    // The shop's frame: taps inside it do not close the shop.
    engine::Handle<engine::GameObject> frame;
    // The backdrop over the map while nothing is selected.
    engine::Handle<engine::GameObject> backdrop;
    // The items for sale, in reading order (for the keys and the tap test).
    std::vector<engine::Handle<ItemShop>> items;
    // The level about to start (its number, and its title from the campaign), and what the
    // selected item does.
    engine::Handle<engine::Text> txtTitle, txtLevelTitle;
    engine::Handle<engine::Text> txtInfo;
    // Shown while nothing is selected.
    engine::Handle<engine::GameObject> goHint;

    // Listens for coin changes and gives plus and minus their actions.
    void Awake() override;
    // Overlay off, purse shown, nothing selected.
    void OnEnable() override;
    void Update() override;

    // Selects `item` (selecting the selected one deselects it).
    void SetSelect(ItemShop* item);
    void UnSelect();
    // -1 buys one of the selected item, +1 returns one; nothing without a selection or below 0
    // or beyond the most of a kind.
    void ChangeValue(int32_t value);
    // Through the press feedback: hides the shop and starts the level.
    void ClickStart(engine::GameObject* button);
    // Closes the shop; the map is visible again.
    void Close();
    // A buy the purse cannot pay for: the plus shakes with a knock and the line under the
    // bonus says how many coins are missing ("NEED 40 MORE COINS").
    void RefusePlus();
    bool plusShaking() const { return shake_.IsActive(); }

    // Taps on the overlay or the backdrop (see the header).
    void OnPointerClick(const engine::PointerEventData& e) override;

  private:
    // Plus and minus interactive by the rules: minus while some are bought, plus while the
    // purse exceeds the price and the most of a kind is not reached.
    void RefreshControls(int32_t count);
    // The item an arrow selects: the nearest one that way from the selected one (by the
    // arrows' rule of the menus), the first one when none is selected.
    ItemShop* Neighbour(engine::FocusNavigator::Direction d) const;
    ItemShop* ItemAt(engine::Vec2 canvasPx) const;
    bool InsideFrame(engine::Vec2 canvasPx) const;
    void Plus();
    void Minus();

    uint64_t openFrame_ = 0;
    engine::Tween shake_;
    float plusRestX_ = 0;
};

}  // namespace game
