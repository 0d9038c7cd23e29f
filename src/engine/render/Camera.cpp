/*
 * Keeps one Camera service per World and fits the fixed canvas, centred, into the part of the
 * window the insets leave.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/World.h"

namespace engine {

Camera& Camera::Of(World& w) {
    if (Camera* c = w.GetService<Camera>()) return *c;
    auto c = std::make_shared<Camera>();
    w.SetService<Camera>(c);
    return *c;
}

void Camera::SetWindowSize(int width, int height, SafeInsets safe) {
    windowW_ = std::max(width, 1);
    windowH_ = std::max(height, 1);
    // Cuts one axis to a start and a length of at least one pixel: size 100 with insets 30 and 90
    // gives 30 and 1.
    const auto inside = [](float near, float far, float size) {
        if (!std::isfinite(near)) near = 0;
        if (!std::isfinite(far)) far = 0;
        near = std::clamp(near, 0.f, size - 1);
        return std::pair{near, std::clamp(size - near - std::max(far, 0.f), 1.f, size - near)};
    };
    const auto [left, safeW] = inside(safe.left, safe.right, static_cast<float>(windowW_));
    const auto [top, safeH] = inside(safe.top, safe.bottom, static_cast<float>(windowH_));
    safe_ = {left, top, safeW, safeH};
    // The smaller ratio lets both axes fit; the other axis gets the bars.
    scale_ = std::min(safeW / kCanvasWidth, safeH / kCanvasHeight);
    const float w = kCanvasWidth * scale_, h = kCanvasHeight * scale_;
    viewport_ = {left + (safeW - w) / 2, top + (safeH - h) / 2, w, h};
}

}  // namespace engine
