/*
 * Turns presses, touches and direct calls into one value from 0 to 1, moves the fill and the knob
 * to match, then calls the listeners if the value changed. A press records its pointer id, and
 * Update follows the touch with that id each frame until it ends, is cancelled or is gone from the
 * touch list.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Slider::SetValue(float v) {
    v = std::clamp(v, 0.f, 1.f);
    const bool changed = v != value_;
    value_ = v;
    Layout();
    if (!changed) return;
    // The loop runs over a copy, so a listener that adds another one cannot invalidate it.
    const auto run = listeners_;
    for (auto& fn : run)
        if (fn) fn(value_);
}

void Slider::Start() {
    Layout();
}

void Slider::OnDisable() {
    dragging_ = false;
}

void Slider::OnPointerDown(const PointerEventData& e) {
    dragging_ = true;
    pointer_ = e.pointerId;
    SetFromCanvas(e.position);
}

void Slider::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId == pointer_) dragging_ = false;
}

void Slider::Update() {
    if (!dragging_) return;
    const Input* in = Input::Get(world());
    if (!in) return;
    for (const Touch& t : in->touches()) {
        if (t.id != pointer_) continue;
        SetFromCanvas(t.position);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) dragging_ = false;
        return;
    }
    dragging_ = false;
}

void Slider::SetFromCanvas(Vec2 canvasPx) {
    const Rect r = RectTransform::Of(gameObject()).CanvasRect();
    if (r.width <= 0) return;
    // A track that starts at x 100 and is 200 wide, pressed at 150, gives 0.25; SetValue clamps
    // points beyond the ends.
    SetValue((canvasPx.x - r.x) / r.width);
}

void Slider::Layout() {
    const Vec2 track = RectTransform::Of(gameObject()).size();
    if (RectTransform* f = fill.get()) f->SetSize({track.x * value_, f->size().y});
    if (RectTransform* k = knob.get()) k->SetAnchoredPosition({track.x * (value_ - 0.5f), 0});
}

}  // namespace engine
