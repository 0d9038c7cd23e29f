/*
 * Switches the sprite as hits lower the health, and ends a killing hit in the base class's
 * explosion and death routine without requesting a drop.
 */
#include "enemies/BarrierChicken.h"

#include "enemies/ChickenDirector.h"
#include "enemies/HitFlash.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/SoundManager.h"

namespace game {

void BarrierChicken::OnEnable() {
    Chicken::OnEnable();
    // A reactivated object may still show the damaged sprite from its last life.
    Show(0);
}

void BarrierChicken::Show(size_t i) {
    if (engine::SpriteRenderer* r = spriteRender.get()) r->SetSprite(sprites[i]);
}

void BarrierChicken::OnHit(float damage) {
    if (isDie || LoadingShown() || !ChickenDirector::isEnableOnHit(gameObject().position())) return;
    Health -= damage;
    // Health / MaxHealth <= 0.5, without dividing by a zero MaxHealth.
    if (Health <= 0.5f * MaxHealth) Show(1);
    SoundManager::Instance(world()).PlaySoundEnemy(0);
    FlashHit(gameObject());
    if (Health > 0) return;
    // Overkill damage must not leave a negative value.
    Health = 0;
    isDie = true;
    PlayEff();
    StartRoutine(Disable());
}

}  // namespace game
