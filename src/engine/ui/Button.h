#pragma once
// A pressable UI widget. Presses land on its graphics (its own Image or any
// picture in its subtree); a click (press and release on the button, without
// the press turning into a scroll) runs the listeners in the order they were
// added, when the button is interactable. A button that is not interactable
// still takes the press, so nothing behind it gets it.
//
// Looks: while pressed the target image shows `pressedSprite` when set, or
// the pressed tint; when not interactable it carries the disabled tint.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec3.h"

namespace engine {

class Graphic;

class Button final : public Component {
  public:
    Button() = default;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);

    // Listeners added while the listeners run take part from the next click on.
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    // Runs the listeners as a click would (nothing when not interactable or inactive).
    void Click();

    // The picture that shows the looks; by default the Image (else any graphic) of this object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);

    std::string pressedSprite;
    Color normalTint{1, 1, 1, 1};
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    bool pressed() const { return pressed_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

  private:
    void ApplyLook();

    bool interactable_ = true;
    bool pressed_ = false;
    Handle<Graphic> target_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
