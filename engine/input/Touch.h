#pragma once
// One finger (or the mouse, as pointer 0) in screen pixels, origin at the
// bottom-left corner, y up.
#include "engine/core/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    Vector2 pressPosition;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
