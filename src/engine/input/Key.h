#pragma once
// The keys the game and its tools read. The front end maps its own key codes to these.

#include <cstdint>

namespace engine {

enum class Key : uint8_t {
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Left, Right, Up, Down,
    Space, Escape, Enter, Backspace, Tab, Shift, Control, Alt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // Game controller buttons (Input::FeedPad also presses the keys they stand for).
    PadA, PadB, PadX, PadY, PadStart, PadBack, PadUp, PadDown, PadLeft, PadRight,
    // + (also = unshifted and the keypad's) and -.
    Plus, Minus,
    // clang-format on
    Count
};

constexpr int kKeyCount = static_cast<int>(Key::Count);

constexpr bool IsPadKey(Key k) {
    return k >= Key::PadA && k <= Key::PadRight;
}

// Key for a digit 0..9.
constexpr Key DigitKey(int d) {
    return static_cast<Key>(static_cast<int>(Key::Digit0) + d);
}

}  // namespace engine
