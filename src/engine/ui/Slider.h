#pragma once
// A horizontal slider of the UI: a value 0..1 that a press or a drag along
// the track sets (the track is this object's rectangle, which must take
// presses: a raycast-target Image), and Nudge steps from the keys. It sizes
// its fill (a left-pivoted child stretched to value × the track's width) and
// places its knob; listeners hear every change of the value.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Slider final : public Component {
  public:
    // Optional parts, set by the builder.
    Handle<RectTransform> fill;
    Handle<RectTransform> knob;
    // Step of Nudge.
    float step = 0.1f;

    float value() const { return value_; }
    // Clamped to 0..1; the listeners run when it changes.
    void SetValue(float v);
    // Value plus `steps` times step.
    void Nudge(int steps) { SetValue(value_ + static_cast<float>(steps) * step); }
    void AddListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
    bool dragging() const { return dragging_; }

    void Start() override;
    void OnDisable() override;
    // Follows the pointer that pressed the track until it lifts.
    void Update() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

  private:
    void SetFromCanvas(Vec2 canvasPx);
    void Layout();

    std::vector<std::function<void(float)>> listeners_;
    float value_ = 1;
    int pointer_ = 0;
    bool dragging_ = false;
};

}  // namespace engine
