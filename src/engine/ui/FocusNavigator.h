#pragma once
// Keyboard use of a screen's buttons and sliders: a focus that the arrows move
// to the nearest usable control in that direction and Tab / Shift+Tab move
// along the list, Enter presses the focused button, Left / Right move a
// focused slider (Up / Down leave it along the list), Esc runs the screen's
// back action.
// A ring drawn over the focused button shows where the focus is; it appears
// with the first key and hides again when a finger or the mouse presses.
//
// Put it on the screen's panel. It reads keys only while its object is active,
// from the frame after it was enabled (the key that opened the screen does not
// act on it), and not while one of its overlays (a dialog over the screen,
// with keys of its own) or an advertisement is open. A gamepad's d-pad and buttons reach it by
// being fed as these same keys.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Vec3.h"

namespace engine {

class Button;
class GameObject;
class Image;
class Input;
class Slider;

class FocusNavigator final : public Component {
  public:
    enum class Direction { Up, Down, Left, Right };

    // Open dialogs over the screen that take the keys themselves.
    std::vector<Handle<GameObject>> overlays;
    // Esc; unset, Esc is left to others.
    std::function<void()> onBack;
    // The button the focus starts on each time the screen opens; unset (or not usable), the
    // first usable one.
    std::function<Button*()> startFocus;
    // The ring's sprite; the ring is a child of this object, made when the navigator wakes.
    std::string ringSprite = "focus_ring";
    // The ring for buttons about as tall as they are wide.
    std::string roundRingSprite = "focus_ring_round";
    // The ring stands this many canvas pixels outside the button on each side.
    float ringMargin = 12;
    // For a navigator on the cover itself (an advertisement's card): the cover does not block it.
    bool insideCover = false;

    // Controls in Tab order; the focus starts on the first usable one. A control is usable
    // while it is active in the hierarchy (and a button while it is interactable).
    void Add(Button* b);
    void Add(Slider* s);
    // The number of controls added.
    size_t controlCount() const { return controls_.size(); }
    // The object of control `i` (nullptr when it is gone).
    GameObject* controlObject(size_t i) const;
    // The focused control's object; nullptr when none is usable.
    GameObject* focusedObject() const;
    // Focuses `b` (one of the buttons) and shows the ring.
    void Focus(Button* b);
    // The focused button; nullptr when none is usable or the focus is on a slider.
    Button* focused() const;
    bool ringShown() const;
    // Moves the focus to the nearest usable button whose centre lies that way; stays when
    // there is none. Shows the ring.
    void Move(Direction d);
    // Moves along the list, wrapping around (`step` +1 or -1). Shows the ring.
    void Step(int step);
    // Presses the focused button as a click would.
    void Press();

    // How far off the way `d` points `to` lies from `from` (canvas pixels, y down): the lower
    // the nearer, straight ahead beating nearer places far to the side; nothing when `to` does
    // not lie that way. The rule the arrows follow, for screens that pick among other things.
    static std::optional<float> CostThatWay(Vec2 from, Vec2 to, Direction d);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    struct Control {
        Handle<Button> button;
        Handle<Slider> slider;
    };
    bool Usable(const Control& c) const;
    bool UsableAt(int i) const;
    int IndexOf(const GameObject* o) const;
    bool Blocked() const;
    // The usable button at or after `from` along the list; -1 when none.
    int NextUsable(int from, int step) const;
    // Where the focus starts: startFocus's button when usable, else the first usable one.
    int StartIndex() const;
    void EnsureFocus();
    void ShowRing(bool on);
    void PlaceRing();
    void HandleKeys(const Input& in);

    int index_ = -1;
    uint64_t enabledFrame_ = 0;
    // The last frame a dialog or a cover held the keys.
    uint64_t quietFrame_ = 0;
    std::vector<Control> controls_;
    Handle<GameObject> ring_;
    Handle<Image> ringImage_;
};

}  // namespace engine
