#include "engine/render/Camera.h"

#include <algorithm>
#include <memory>

#include "engine/core/World.h"

namespace engine {

Camera& Camera::Of(World& w) {
    if (Camera* c = w.GetService<Camera>()) return *c;
    auto c = std::make_shared<Camera>();
    w.SetService<Camera>(c);
    return *c;
}

void Camera::SetWindowSize(int width, int height) {
    windowW_ = std::max(width, 1);
    windowH_ = std::max(height, 1);
    scale_ = std::min(windowW_ / kCanvasWidth, windowH_ / kCanvasHeight);
    const float w = kCanvasWidth * scale_, h = kCanvasHeight * scale_;
    viewport_ = {(windowW_ - w) / 2, (windowH_ - h) / 2, w, h};
}

}  // namespace engine
