#pragma once
// Where Input sends the pointer presses it applies, in the order applied (the UI's
// PointerRouter). Positions are canvas pixels.

#include "engine/core/Vec3.h"

namespace engine {

class PointerSink {
  public:
    virtual ~PointerSink() = default;
    virtual void Press(int id, Vec2 canvasPx) = 0;
    virtual void Move(int id, Vec2 canvasPx) = 0;
    // `canceled`: the pointer was taken away; no click.
    virtual void Release(int id, Vec2 canvasPx, bool canceled) = 0;
    virtual void CancelAll() = 0;
};

}  // namespace engine
