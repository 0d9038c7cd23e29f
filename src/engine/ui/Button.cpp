/*
 * Turns a button's interactable and pressed flags into the look of one target graphic, and clicks
 * into listener calls. The handlers change pressed_, then ApplyLook rebuilds tint and sprite from
 * both flags, so a change to either must be followed by it. Click makes its own checks, so calls
 * from code and from the pointer obey the same rules.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

void Button::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on) pressed_ = false;
    ApplyLook();
}

void Button::Click() {
    if (!interactable_ || !isActiveAndEnabled() || listeners_.empty()) return;
    // A listener may replace the listeners; run the ones of this click from a copy.
    const auto run = listeners_;
    // Calling an empty std::function throws, so empty entries are skipped.
    for (auto& fn : run)
        if (fn) fn();
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = target_.get()) return g;
    if (auto* img = gameObject().GetComponent<Image>()) return img;
    return gameObject().GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* g) {
    Graphic* old = targetGraphic();
    if (old && old != g) {
        // ApplyLook touches only the current target; without this reset the old one would keep its
        // pressed or disabled look.
        old->SetTint({});
        if (auto* img = dynamic_cast<Image*>(old)) img->SetOverrideSprite("");
    }
    target_ = g;
    ApplyLook();
}

void Button::ApplyLook() {
    Graphic* g = targetGraphic();
    if (!g) return;
    auto* img = dynamic_cast<Image*>(g);
    const bool showPressed = pressed_ && interactable_;
    // Disabled wins over pressed. An Image with a pressedSprite keeps normalTint and swaps its
    // picture; a target that is no Image gets pressedTint.
    if (!interactable_) {
        g->SetTint(disabledTint);
    } else if (showPressed && !(img && !pressedSprite.empty())) {
        g->SetTint(pressedTint);
    } else {
        g->SetTint(normalTint);
    }
    if (img)
        img->SetOverrideSprite(showPressed && !pressedSprite.empty() ? std::string_view(pressedSprite) : "");
}

void Button::OnEnable() {
    pressed_ = false;
    ApplyLook();
}

void Button::OnDisable() {
    pressed_ = false;
    ApplyLook();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!interactable_) return;
    pressed_ = true;
    ApplyLook();
}

void Button::OnPointerUp(const PointerEventData&) {
    if (!pressed_) return;
    pressed_ = false;
    ApplyLook();
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

}  // namespace engine
