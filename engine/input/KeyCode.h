#pragma once
// Keys the game and the developer tools read. "Back" is the phone's back
// key, mapped to Escape on the desktop.
#include <string_view>

namespace engine {

enum class KeyCode {
    None,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Space, Return, Escape, Backspace, Tab, Delete,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

inline constexpr KeyCode kBackKey = KeyCode::Escape;

// "1", "a"/"A", "space", "return"/"enter", "escape"/"back", "backspace",
// "tab", "delete", "left"/"right"/"up"/"down", "f1".."f12"; None when unknown.
KeyCode KeyFromName(std::string_view name);
std::string_view KeyName(KeyCode key);

}  // namespace engine
