#pragma once
// One input event as it reaches Input: a pointer phase, a key (controller
// buttons are keys too), window focus, the controller's stick or the mouse
// wheel. Every input
// the game reads is one of these; a replay stores them frame by frame and
// feeds them back.

#include <cmath>
#include <cstdint>

#include "engine/core/Vec3.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

enum class InputKind : uint8_t { Pointer, Key, Focus, Stick, Wheel };

struct InputEvent {
    InputKind kind = InputKind::Pointer;
    // Pointer: its phase (never Stationary).
    TouchPhase phase = TouchPhase::Stationary;
    // Key: pressed (else released). Focus: gained (else lost).
    bool down = false;
    Key key = Key::Count;
    // Pointer: touch id (-1 the mouse).
    int id = 0;
    // Pointer: canvas pixels, kept to 1/kPositionSteps pixel so that a record holds them
    // exactly. Stick: its value, -1..1 on each axis, y up. Wheel: notches turned in y.
    Vec2 pos{};

    // Pointer positions are rounded to this share of a canvas pixel when fed.
    static constexpr float kPositionSteps = 64.f;
    static float QuantizePosition(float px) { return std::round(px * kPositionSteps) / kPositionSteps; }

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace engine
