#pragma once
// Degrees (what objects and the game use) to radians (what the maths and Box2D use) and back.

#include <numbers>

namespace engine {

inline constexpr float kDegToRad = std::numbers::pi_v<float> / 180.f;
inline constexpr float kRadToDeg = 180.f / std::numbers::pi_v<float>;

}  // namespace engine
