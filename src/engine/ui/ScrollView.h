#pragma once
// A viewport that the player drags to scroll its content: the component sits
// on the viewport object (its RectTransform is the visible window), `content`
// is a descendant with a RectTransform that moves. Dragging follows the
// finger on the enabled axes; on release the content glides on and slows
// down (inertia). The content never leaves the viewport uncovered: when it is
// larger than the viewport its edges stay outside the viewport's, when it is
// smaller it keeps to the viewport's top (vertical) or left (horizontal).
// The mouse wheel over the viewport (where nothing above it takes presses)
// scrolls it too, `wheelStep` pixels a notch. Runs on real time, so it scrolls at time scale 0 too. Disabling
// the component stops dragging and gliding; presses still land on its area.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec3.h"

namespace engine {

class ScrollView final : public Component {
  public:
    ScrollView() = default;
    explicit ScrollView(GameObject* contentObj, bool horiz = false, bool vert = true)
        : horizontal(horiz), vertical(vert), content_(contentObj) {}

    GameObject* content() const { return content_.get(); }
    void SetContent(GameObject* c) { content_ = c; }

    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    // Share of the glide speed kept after one second.
    float decelerationRate = 0.135f;
    // Presses and drawing of the subtree are cut to the viewport.
    bool clip = true;
    // The viewport itself takes presses (so an empty part of it does not let them through).
    bool catchesPresses = true;
    // Viewport pixels the content moves per wheel notch.
    float wheelStep = 120;

    // Content position as the anchored position of its RectTransform (pixels).
    Vec2 contentPosition() const;
    // Moves the content there, kept inside the limits when `clamp`; stops any glide.
    void SetContentPosition(Vec2 anchored, bool clamp = true);
    // 0..1 per axis: x 0 = left edge shown, 1 = right edge; y 0 = bottom, 1 = top. An axis whose
    // content is not larger than the viewport reads 0.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 n);
    // Scrolls so that `target` (a descendant of the content) sits as near the viewport's
    // centre as the limits allow; stops any glide.
    void ScrollTo(const GameObject& target);
    void StopMovement() { velocity_ = {}; }
    // Glide speed, viewport pixels per second.
    Vec2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

    // Called by the pointer router. Deltas are canvas pixels (y down).
    void BeginDrag();
    void Drag(Vec2 canvasDelta);
    void EndDrag();

    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    // Content bounds in the viewport's local frame (pixels, y up).
    bool ContentBounds(Rect& out) const;
    // Moves the content by a viewport-local offset on the enabled axes (all axes when `any`).
    void MoveContent(Vec2 localDelta, bool any = false);
    // Puts the content back inside the limits; returns the offset applied.
    Vec2 Clamp();
    // Scrolls by the wheel turned this frame when the mouse is over this view.
    void ApplyWheel();

    Handle<GameObject> content_;
    Vec2 velocity_{};
    Vec2 dragSinceUpdate_{};
    bool dragging_ = false;
};

}  // namespace engine
