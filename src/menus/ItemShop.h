#pragma once
// One bonus for sale in the pre-level shop: its picture over a glow, its
// price and the number already bought for the next level (saved under the
// kind's name). While it is selected the picture pulses and the glow spins;
// otherwise both rest.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/GameTypes.h"

namespace game {

class PanelShop;

class ItemShop final : public engine::Component {
  public:
    static constexpr float kPulseScale = 1.05f;
    static constexpr float kPulseSeconds = 0.5f;
    // Half a turn a second.
    static constexpr float kSpinDegrees = 180;
    static constexpr float kSpinSeconds = 1;

    // Set in the scene (the children "txtCount", "txtCoin", "imgEff" and "img").
    engine::Handle<engine::Text> txtCount;
    engine::Handle<engine::Text> txtCoin;
    engine::Handle<engine::Image> imgEff;
    engine::Handle<engine::Image> img;
    TypeBonus type = TypeBonus::Bullet1;
    // Coins per item.
    int32_t price = 0;
    // Sets the price and shows it.
    void SetPrice(int32_t coins);
    // What the bonus does, shown while it is selected.
    std::string info;  // the text key of what it is
    // The shop it is sold in: its button selects it there.
    engine::Handle<PanelShop> panelShop;

    // The picture's pulse and the glow's spin.
    engine::Tween bullet;
    engine::Tween eff;

    // Its button's action, the texts, the two animations (paused).
    void Awake() override;
    // The count shown is read again from the saved one.
    void OnEnable() override;

    // Resumes both animations.
    void SetPlay();
    // Pauses both; the picture returns to its size and the glow to no turn.
    void SetPause();
    // The number bought, as saved (read within 0..keys::MaxBonusCount).
    int32_t Count() const;
    void ShowCount();
};

}  // namespace game
