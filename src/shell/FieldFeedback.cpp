/*
 * Runs the play field's short effects from fixed pools and a few countdowns. ScorePopup, Blast and
 * ShipDied only start an effect, by filling a slot of popupState_ or setting flashLeft_ or
 * shakeLeft_; Update then moves, fades and ends it, while a burst is simply placed and played.
 * popupState_ runs parallel to popups and gets its size in Awake, so popups must keep its length
 * from then on.
 */
#include "shell/FieldFeedback.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "shell/SavedKeys.h"
#include "shell/Settings.h"

namespace game {
namespace {

constexpr engine::Color kPopupColor{1, 0.92f, 0.45f, 1};

}  // namespace

void FieldFeedback::Awake() {
    SetInstanceIn(world(), this);
    popupState_.assign(popups.size(), Popup{});
    for (auto& p : popups)
        if (engine::Text* t = p.get()) t->gameObject().SetActive(false);
    if (engine::Image* f = flash.get()) f->SetEnabled(false);
}

void FieldFeedback::OnDestroy() {
    ClearInstanceIn(world(), this);
}

void FieldFeedback::OnDisable() {
    for (size_t i = 0; i < popups.size(); ++i) {
        popupState_[i].age = -1;
        if (engine::Text* t = popups[i].get()) t->gameObject().SetActive(false);
    }
    flashLeft_ = 0;
    if (engine::Image* f = flash.get()) f->SetEnabled(false);
    shakeLeft_ = 0;
    SetShake({});
}

bool FieldFeedback::ReducedFlashing(engine::World& w) {
    return ReadSetting(w, settings::ReducedFlashing) == 1;
}

void FieldFeedback::BulletHit(const engine::Vec3& at) {
    if (bursts.empty()) return;
    engine::ParticleSystem* p = bursts[nextBurst_].get();
    // The turn moves on even when this slot's particle system is gone, so one lost entry does not
    // block the rest.
    nextBurst_ = (nextBurst_ + 1) % bursts.size();
    if (!p) return;
    p->gameObject().SetPosition(at);
    p->Play();
}

void FieldFeedback::ScorePopup(const engine::Vec3& at, int32_t points) {
    if (points <= 0 || popups.empty()) return;
    // An index equal to popups.size() means that no rising pop-up is near enough.
    size_t i = popups.size();
    for (size_t k = 0; k < popups.size(); ++k) {
        const Popup& p = popupState_[k];
        if (p.age < 0) continue;
        // The same height formula as in Update: at age 0.35 of 0.7 s the pop-up stands 0.3 above
        // its start.
        const engine::Vec3 now = p.from + engine::Vec3{0, kPopupRise * p.age / kPopupSeconds, 0};
        if ((now - at).Magnitude() <= kPopupJoin) {
            i = k;
            break;
        }
    }
    int32_t total = points;
    if (i < popups.size()) {
        // The old total is cut before the addition so that the sum cannot overflow: 2147483647
        // joined by 10 points is first lowered to 2147483637.
        total = std::min(popupState_[i].total, INT32_MAX - points) + points;
    } else {
        i = nextPopup_;
        nextPopup_ = (nextPopup_ + 1) % popups.size();
    }
    engine::Text* t = popups[i].get();
    if (!t) return;
    popupState_[i] = {at, 0, total};
    char text[16] = {'+'};
    const auto end = std::to_chars(text + 1, text + sizeof text, total).ptr;
    t->SetText(std::string_view(text, static_cast<size_t>(end - text)));
    t->SetColor(kPopupColor);
    t->gameObject().SetPosition(at);
    t->gameObject().SetActive(true);
}

void FieldFeedback::Blast() {
    if (ReducedFlashing(world())) return;
    flashLeft_ = kFlashSeconds;
    if (engine::Image* f = flash.get()) {
        f->SetColor({1, 1, 1, kFlashAlpha});
        f->SetEnabled(true);
    }
    Shake(kBlastShake);
}

void FieldFeedback::ShipDied() {
    if (!ReducedFlashing(world())) Shake(kDeathShake);
}

void FieldFeedback::Shake(float strength) {
    // A weaker shake does not soften a stronger one: ShipDied's 10 during Blast's 14 keeps 14, and
    // only the 0.35 s start again.
    shakeStrength_ = std::max(strength, shakeStrength_);
    shakeLeft_ = kShakeSeconds;
}

float FieldFeedback::Jitter() {
    // Unsigned arithmetic wraps at 32 bits, which this generator relies on.
    jitter_ = jitter_ * 1664525u + 1013904223u;
    // The upper 24 bits, 0 to 16777215, fit a float exactly. Divided by 8388608 they give 0 to
    // just under 2, hence -1 to just under 1.
    return static_cast<float>(jitter_ >> 8) / static_cast<float>(1u << 23) - 1.f;
}

void FieldFeedback::SetShake(engine::Vec2 px) {
    engine::Camera::Of(world()).SetShake(px);
}

void FieldFeedback::Update() {
    engine::World& w = world();
    const float dt = w.unscaledDeltaTime();
    for (size_t i = 0; i < popups.size(); ++i) {
        Popup& p = popupState_[i];
        if (p.age < 0) continue;
        engine::Text* t = popups[i].get();
        p.age += dt;
        if (!t || p.age >= kPopupSeconds) {
            p.age = -1;
            if (t) t->gameObject().SetActive(false);
            continue;
        }
        const float k = p.age / kPopupSeconds;
        t->gameObject().SetPosition(p.from + engine::Vec3{0, kPopupRise * k, 0});
        engine::Color c = kPopupColor;
        // The fade starts slowly and speeds up: opacity is still 0.75 half way through.
        c.a = 1 - k * k;
        t->SetColor(c);
    }
    if (flashLeft_ > 0) {
        flashLeft_ = std::max(0.f, flashLeft_ - dt);
        if (engine::Image* f = flash.get()) {
            f->SetColor({1, 1, 1, kFlashAlpha * flashLeft_ / kFlashSeconds});
            f->SetEnabled(flashLeft_ > 0);
        }
    }
    if (shakeLeft_ > 0) {
        shakeLeft_ = std::max(0.f, shakeLeft_ - dt);
        const float amp = shakeStrength_ * shakeLeft_ / kShakeSeconds;
        // The last step sends a zero offset, because Update leaves the camera alone once
        // shakeLeft_ is 0.
        SetShake(shakeLeft_ > 0 ? engine::Vec2{Jitter() * amp, Jitter() * amp} : engine::Vec2{});
        if (shakeLeft_ <= 0) shakeStrength_ = 0;
    }
}

}  // namespace game
