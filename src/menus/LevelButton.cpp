/*
 * Sets the look of one level button and plays the shake that answers a press on a locked one. The
 * shake moves the button itself, so its rest position is stored first and put back when the shake
 * is cut short. Whether a press is refused depends on the Button's interactable state, not on the
 * look.
 */
#include "menus/LevelButton.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "shell/SoundManager.h"
#include "shell/Translations.h"

namespace game {
namespace {

constexpr engine::Color kNumberOpen{1, 1, 1, 1};
constexpr engine::Color kNumberLocked{0.78f, 0.8f, 0.86f, 1};
// Three swings, dying away.
constexpr float kShakeSwings = 3;

}  // namespace

void LevelButton::SetLook(Look look) {
    look_ = look;
    // The Look value is the index into sprites, so the order of the enum and of the array must
    // match.
    if (auto* img = gameObject().GetComponent<engine::Image>())
        img->SetSprite(sprites[static_cast<size_t>(look)]);
    if (engine::GameObject* lock = goLock.get()) lock->SetActive(look == Look::Locked);
    if (engine::Text* t = txtNumber.get()) t->SetColor(look == Look::Locked ? kNumberLocked : kNumberOpen);
}

void LevelButton::SetBoss(bool boss) {
    boss_ = boss;
    if (engine::GameObject* mark = goBoss.get()) mark->SetActive(boss);
}

void LevelButton::ShowBest(std::optional<int32_t> best) {
    if (engine::GameObject* row = goBest.get()) row->SetActive(best.has_value());
    if (engine::Text* t = txtBest.get(); t && best)
        t->SetText(TrFormat(world(), "map.best", {std::to_string(*best)}));
}

void LevelButton::StopShake() {
    if (engine::GameObject* note = goLockedNote.get()) note->SetActive(false);
    // restX_ is valid only while a shake runs; writing it at other times could move the button to
    // an old place, or to 0 before the first shake.
    if (!shake_.IsActive()) return;
    shake_.Kill();
    engine::Vec3 p = gameObject().localPosition();
    p.x = restX_;
    gameObject().SetLocalPosition(p);
}

void LevelButton::Refuse() {
    // Must come before restX_ is read: a press in mid-shake would otherwise take a swung position
    // as rest, and the button would drift.
    StopShake();
    SoundManager::Instance(world()).PlaySoundEffect(SoundManager::Effect::Locked);
    engine::GameObject* self = &gameObject();
    restX_ = self->localPosition().x;
    const float rest = restX_;
    if (engine::GameObject* note = goLockedNote.get()) note->SetActive(true);
    const engine::Handle<engine::GameObject> note = goLockedNote;
    shake_ = world()
                 .tweens()
                 .Float(self, 0, 1, kShakeSeconds,
                        [self, rest](float t) {
                            engine::Vec3 p = self->localPosition();
                            const float swing = std::sin(t * kShakeSwings * 2 * std::numbers::pi_v<float>);
                            // Three full sine swings shrink to nothing as t goes from 0 to 1. At t
                            // = 1/12 the sine is 1 and the offset is 22 * 11/12, about 20 pixels;
                            // at t = 1 the factor is 0, so the button ends at rest.
                            p.x = rest + kShakePixels * swing * (1 - t);
                            self->SetLocalPosition(p);
                        })
                 .SetEase(engine::Ease::Linear)
                 .OnComplete([note] {
                     if (engine::GameObject* n = note.get()) n->SetActive(false);
                 });
}

void LevelButton::OnPointerClick(const engine::PointerEventData& /*e*/) {
    const auto* b = gameObject().GetComponent<engine::Button>();
    if (b && !b->interactable()) Refuse();
}

void LevelButton::OnDisable() {
    // A button hidden in mid-shake goes back to its place and drops its note, so it does not
    // reappear off centre.
    StopShake();
}

}  // namespace game
