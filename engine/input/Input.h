#pragma once
// The current application's input, for game code: touches with position and
// phase, the primary pointer (mouse button 0 or the first finger) with its
// down, held and up positions, keys and typed characters.
#include <string>

#include "engine/input/InputSystem.h"

namespace engine {

class Input {
public:
    static int touchCount() { return InputSystem::Current().touchCount(); }
    static Touch GetTouch(int index) { return InputSystem::Current().GetTouch(index); }
    static bool GetMouseButtonDown(int button) { return InputSystem::Current().GetMouseButtonDown(button); }
    static bool GetMouseButton(int button) { return InputSystem::Current().GetMouseButton(button); }
    static bool GetMouseButtonUp(int button) { return InputSystem::Current().GetMouseButtonUp(button); }
    static Vector2 mousePosition() { return InputSystem::Current().mousePosition(); }
    static Vector2 primaryDownPosition() { return InputSystem::Current().primaryDownPosition(); }
    static Vector2 primaryUpPosition() { return InputSystem::Current().primaryUpPosition(); }
    static bool GetKey(KeyCode key) { return InputSystem::Current().GetKey(key); }
    static bool GetKeyDown(KeyCode key) { return InputSystem::Current().GetKeyDown(key); }
    static bool GetKeyUp(KeyCode key) { return InputSystem::Current().GetKeyUp(key); }
    static bool anyKeyDown() { return InputSystem::Current().anyKeyDown(); }
    static std::string inputString() { return InputSystem::Current().inputString(); }
};

}  // namespace engine
