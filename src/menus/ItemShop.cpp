/*
 * Drives one shop item: a click passes it to the shop's SetSelect, while SetPlay and SetPause run
 * or rest its two endless animations. Both tweens are created once in Awake and then only paused
 * and resumed, and the count is read from the saved store whenever it is shown.
 */
#include "menus/ItemShop.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "menus/PanelShop.h"
#include "shell/Extensions.h"
#include "shell/SavedKeys.h"

namespace game {

void ItemShop::Awake() {
    if (auto* b = gameObject().GetComponent<engine::Button>()) {
        // The listeners hold a handle, not `this`, and check it both at the press and when Click
        // runs its action, as the item may be gone by either time.
        engine::Handle<ItemShop> self(this);
        b->AddListener([self] {
            ItemShop* item = self.get();
            if (!item) return;
            Click(item, [self] {
                ItemShop* it = self.get();
                if (PanelShop* shop = it ? it->panelShop.get() : nullptr) shop->SetSelect(it);
            });
        });
    }
    SetPrice(price);
    ShowCount();
    engine::TweenManager& tweens = world().tweens();
    if (engine::Image* picture = img.get())
        bullet = tweens.Scale(&picture->gameObject(), kPulseScale, kPulseSeconds)
                     .SetLoops(-1, engine::LoopType::Yoyo);
    if (engine::Image* glow = imgEff.get()) {
        eff =
            tweens.LocalRotate(&glow->gameObject(), kSpinDegrees, kSpinSeconds, engine::RotateMode::Beyond360)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Incremental);
    }
    // Must follow the creation of both tweens, or they would start out running on an item nobody
    // has selected.
    SetPause();
}

void ItemShop::OnEnable() {
    ShowCount();
}

void ItemShop::SetPlay() {
    bullet.Play();
    eff.Play();
}

void ItemShop::SetPause() {
    bullet.Pause();
    eff.Pause();
    // Pausing alone would freeze the picture and glow in mid-animation, so both are put back by
    // hand.
    if (engine::Image* picture = img.get()) picture->gameObject().SetLocalScale(1);
    if (engine::Image* glow = imgEff.get()) glow->gameObject().SetLocalRotation(0);
}

int32_t ItemShop::Count() const {
    return ReadBonusCount(SavedStore(world()), type);
}

void ItemShop::ShowCount() {
    if (engine::Text* t = txtCount.get()) t->SetText("x" + std::to_string(Count()));
}

void ItemShop::SetPrice(int32_t coins) {
    price = coins;
    if (engine::Text* t = txtCoin.get()) t->SetText(std::to_string(price));
}

}  // namespace game
