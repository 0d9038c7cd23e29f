/*
 * Tints an object's sprites on a hit and gives them their saved colours back when the countdown in
 * Update runs out or the object is disabled. The tinted_ flag guards both ways: colours are saved
 * only while it is clear and restored only while it is set.
 */
#include "enemies/HitFlash.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void HitFlash::Collect() {
    collected_ = true;
    std::vector<engine::SpriteRenderer*> found;
    gameObject().GetComponentsInChildren<engine::SpriteRenderer>(found, true);
    for (engine::SpriteRenderer* r : found) sprites_.emplace_back(r);
    own_.resize(sprites_.size());
}

void HitFlash::OnDisable() {
    Restore();
}

void HitFlash::Flash() {
    if (!collected_) Collect();
    // A hit during a running flash must not save the tint as the sprites' own colour; it only
    // restarts the countdown.
    if (!tinted_)
        for (size_t i = 0; i < sprites_.size(); ++i)
            if (engine::SpriteRenderer* r = sprites_[i].get()) own_[i] = r->GetColor();
    tinted_ = true;
    left_ = kSeconds;
    for (auto& s : sprites_)
        if (engine::SpriteRenderer* r = s.get()) r->SetColor(kTint);
}

void HitFlash::Update() {
    if (!tinted_) return;
    left_ -= world().deltaTime();
    if (left_ <= 0) Restore();
}

void HitFlash::Restore() {
    if (!tinted_) return;
    for (size_t i = 0; i < sprites_.size(); ++i)
        if (engine::SpriteRenderer* r = sprites_[i].get()) r->SetColor(own_[i]);
    tinted_ = false;
    left_ = 0;
}

void FlashHit(engine::GameObject& enemy) {
    if (auto* f = enemy.GetComponent<HitFlash>()) f->Flash();
}

}  // namespace game
