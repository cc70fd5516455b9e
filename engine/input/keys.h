#pragma once

namespace Engine {

/// The keys that the app can ask for. Releasing `Escape` is the device's back key.
enum class Key {
    // clang-format off
    Escape, Return, Space, Tab, Backspace, Delete,
    LeftArrow, RightArrow, UpArrow, DownArrow, Home, End, PageUp, PageDown,
    Shift, Control, Alt,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    /// Any key without a name here. It counts for "any key".
    Other,
    // clang-format on
};

inline constexpr int kLeftButton = 0;
inline constexpr int kRightButton = 1;
inline constexpr int kMiddleButton = 2;
inline constexpr int kMouseButtonCount = 3;

}  // namespace Engine
