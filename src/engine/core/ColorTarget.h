#pragma once
// Anything with a tint that colour and fade tweens can drive (sprites, images, texts).

#include "engine/core/Vec3.h"

namespace engine {

class ColorTarget {
  public:
    virtual ~ColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& c) = 0;
};

}  // namespace engine
