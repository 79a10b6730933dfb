#pragma once
// SDL key codes to the engine's keys; the phone's back key is Escape.
#include <cstdint>

#include "engine/input/KeyCode.h"

namespace engine {

// None for keys the game does not read.
KeyCode KeyFromSdl(std::int32_t sdlKeycode);

}  // namespace engine
