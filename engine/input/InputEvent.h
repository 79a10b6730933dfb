#pragma once
// What a window or a script reports; the input system turns a frame's events
// into touches, pointer and key states.
#include <string>

#include "engine/core/math/Vector2.h"
#include "engine/input/KeyCode.h"

namespace engine {

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, Text };
    Kind kind = Kind::PointerMove;
    int pointerId = 0;
    Vector2 position;
    KeyCode key = KeyCode::None;
    std::string text;  // UTF-8, for Text

    static InputEvent Down(Vector2 at, int pointer = 0) { return {Kind::PointerDown, pointer, at, KeyCode::None, {}}; }
    static InputEvent Move(Vector2 at, int pointer = 0) { return {Kind::PointerMove, pointer, at, KeyCode::None, {}}; }
    static InputEvent Up(Vector2 at, int pointer = 0) { return {Kind::PointerUp, pointer, at, KeyCode::None, {}}; }
    static InputEvent Cancel(int pointer = 0) { return {Kind::PointerCancel, pointer, {}, KeyCode::None, {}}; }
    static InputEvent PressKey(KeyCode k) { return {Kind::KeyDown, 0, {}, k, {}}; }
    static InputEvent ReleaseKey(KeyCode k) { return {Kind::KeyUp, 0, {}, k, {}}; }
    static InputEvent Typed(std::string utf8) { return {Kind::Text, 0, {}, KeyCode::None, std::move(utf8)}; }
};

}  // namespace engine
