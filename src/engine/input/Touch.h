#pragma once
// One finger on the screen (or the mouse acting as one), as the game reads it
// from Input each frame.

#include <cstdint>

#include "engine/core/Vec3.h"

namespace engine {

// Began: first frame of the touch. Moved: it moved this frame. Stationary: down, not moved.
// Ended: lifted (last frame it is listed). Canceled: taken away by the system (focus lost).
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    // Stable while the finger is down; -1 for the mouse.
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    // Canvas pixels (origin top-left, y down); may lie outside 0..720 x 0..1280 on a bar.
    Vec2 position{};
    // Movement since the previous frame, canvas pixels.
    Vec2 deltaPosition{};
    // Where the touch began.
    Vec2 startPosition{};
};

}  // namespace engine
