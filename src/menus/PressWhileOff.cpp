#include "menus/PressWhileOff.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "menus/LevelButton.h"
#include "shell/SoundManager.h"
#include "shell/Translations.h"

namespace game {

void ShakeRefused(engine::GameObject& button, engine::Tween& shake, float& restX) {
    engine::World& w = button.world();
    SoundManager::Instance(w).PlaySoundEffect(SoundManager::Effect::Locked);
    if (shake.IsActive()) {
        shake.Kill();
    } else {
        restX = button.localPosition().x;
    }
    engine::GameObject* self = &button;
    const float rest = restX;
    shake = w.tweens()
                .Float(self, 0, 1, LevelButton::kShakeSeconds,
                       [self, rest](float t) {
                           engine::Vec3 p = self->localPosition();
                           p.x = rest + LevelButton::kShakePixels *
                                            std::sin(t * 6 * std::numbers::pi_v<float>) * (1 - t);
                           self->SetLocalPosition(p);
                       })
                .SetEase(engine::Ease::Linear);
}

std::string NeedMoreCoins(engine::World& w, int32_t missing) {
    return TrFormat(w, missing == 1 ? "coins.needOne" : "coins.needMany", {std::to_string(missing)});
}

void PressWhileOff::OnPointerClick(const engine::PointerEventData& /*e*/) {
    const auto* b = gameObject().GetComponent<engine::Button>();
    if (b && !b->interactable() && onPress) onPress();
}

}  // namespace game
