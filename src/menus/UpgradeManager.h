#pragma once
// The two permanent upgrade tracks sold on the shop screen: "power" (the
// damage factor of the ship's bullets) and "maxpower". Each shows its current
// value with a plus sign, the price of its next level, ten pips and a button
// usable exactly when the purse covers that price. A track of N values has
// levels 0 to N - 1; level N - 1 is full and sells nothing more. A track not on
// sale yet shows the level bought so far, and its dimmed button takes no coins.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/SavedKeys.h"

namespace game {

class UpgradeManager final : public engine::Component {
  public:
    // Set in the scene.
    engine::Handle<engine::Button> btnUpgradePower;
    engine::Handle<engine::Button> btnUpgradeMax;
    engine::Handle<engine::Text> txtValueMax;
    engine::Handle<engine::Text> txtValuePower;
    engine::Handle<engine::Text> txtPriceMax;
    engine::Handle<engine::Text> txtPricePower;
    // Loaded by the last LoadMax / LoadPower.
    int32_t priceMax = 0;
    int32_t pricePower = 0;
    float valueMax = 0;
    float valuePower = 0;
    // The pips: their children, in order, each with an image.
    engine::Handle<engine::GameObject> trnPerPower;
    engine::Handle<engine::GameObject> trnPerMax;
    // Shown over a track's button while the track is full (optional).
    engine::Handle<engine::GameObject> goFullPower;
    engine::Handle<engine::GameObject> goFullMax;
    // Set in the scene: a track that does nothing yet is not sold. Its button stays dimmed under
    // its "soon" overlay and a press takes no coins.
    bool onSalePower = true;
    bool onSaleMax = true;
    engine::Handle<engine::GameObject> goSoonPower;
    engine::Handle<engine::GameObject> goSoonMax;
    // [0] empty pip, [1] filled pip.
    std::array<std::string, 2> spritePer;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // Refresh one track from its saved level (a level at or beyond the last is clamped to it).
    void LoadPower();
    void LoadMax();
    // The buttons' actions, through the press feedback: the next level for the loaded price.
    void ClickUpgradePower();
    void ClickUpgradeMax();
    // A press on an upgrade the purse cannot pay for: the button shakes with a knock and
    // txtNeed says how many coins are missing.
    void Refuse(bool power);
    // The line that says what a refused buy misses (set in the scene; optional).
    engine::Handle<engine::Text> txtNeed;

    // "+" and `v` in its shortest decimal form: 1.5 gives "+1.5", 2 gives "+2".
    static std::string ValueText(float v);

  private:
    struct Track {
        const SavedKey& key;
        const std::vector<float>& values;
        const std::vector<int32_t>& prices;
        float& value;
        int32_t& price;
        engine::Button* button;
        engine::Text* txtValue;
        engine::Text* txtPrice;
        engine::GameObject* pips;
        engine::GameObject* full;
        bool onSale;
        engine::GameObject* soon;
    };
    Track PowerTrack();
    Track MaxTrack();
    void Load(const Track& t);
    void Buy(bool power);

    engine::Tween shake_;
    float shakeRestX_ = 0;
};

}  // namespace game
