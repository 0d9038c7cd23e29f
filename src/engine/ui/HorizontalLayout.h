#pragma once
// Places the active children that have a RectTransform in a row, left to
// right in child order, `spacing` pixels apart, the row centred on this
// object's rectangle (each child centred vertically). Runs every frame and on
// Rebuild, so showing or hiding a child closes the gap at once.

#include "engine/core/Component.h"

namespace engine {

class HorizontalLayout final : public Component {
  public:
    HorizontalLayout() = default;
    explicit HorizontalLayout(float space) : spacing(space) {}

    float spacing = 0;

    void Rebuild();
    void OnEnable() override { Rebuild(); }
    void Update() override { Rebuild(); }
};

}  // namespace engine
