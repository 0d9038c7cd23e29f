#pragma once
// The root of a UI tree: a 720 x 1280 rectangle over the whole view. UI
// objects are ordinary objects under it, each with a RectTransform; they are
// drawn in tree order (parents before children, earlier siblings first), on
// top of the world, canvases by sortingOrder. A press lands on the topmost
// object under it (the one drawn last).
//
// The canvas object is kept at the world origin with scale 1/100, so its
// local pixels are canvas pixels centred on the view, y up, and a UI object's
// world position is in world units. Canvases are not nested.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec3.h"

namespace engine {

class Graphic;
class Image;
class Text;

// One picture for the front end to draw, in order.
struct UIDrawItem {
    const Graphic* graphic = nullptr;
    // Exactly one of these is set.
    const Image* image = nullptr;
    const Text* text = nullptr;
    // Inside a clipping scroll view: draw only within `clip` (canvas pixels).
    bool clipped = false;
    Rect clip{};
    // Its canvas may draw over the letterbox bars.
    bool overBars = false;
};

class Canvas final : public Component {
  public:
    Canvas() = default;
    explicit Canvas(int order) : sortingOrder(order) {}

    // A new scene root holding a Canvas (and its RectTransform).
    static Canvas* Create(World& w, std::string_view name, int sortingOrder = 0);

    // Higher draws above and takes presses first.
    int sortingOrder = 0;
    // Its pictures may reach past the canvas into the window's letterbox bars (an ad banner);
    // other canvases are cut at the canvas edge.
    bool drawsOverBars = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Topmost active object under a canvas point that takes presses: a raycast-target Image or
    // Text, or a scroll view's area. nullptr when the point hits none.
    GameObject* Raycast(Vec2 canvasPx) const;
    // The same over every active canvas of the world (highest sortingOrder first).
    static GameObject* RaycastTopmost(World& w, Vec2 canvasPx);

    // Appends the active, enabled graphics of every active canvas in drawing order.
    static void CollectDrawList(World& w, std::vector<UIDrawItem>& out);
    // Active canvases, lowest sortingOrder first (equal orders: first enabled first).
    static const std::vector<Canvas*>& ActiveCanvases(World& w);

    struct Registry;
};

}  // namespace engine
