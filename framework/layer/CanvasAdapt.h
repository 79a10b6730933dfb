#pragma once
// Insets a stretched rectangle by the phone's status bar, top and bottom.
// The height is asked of the host once and kept for the process.
#include "engine/core/object/GameObject.h"
#include "engine/ui/rect/RectTransform.h"

class CanvasAdapt : public engine::Component {
public:
    // -1 until the host was asked.
    static inline float StateBarHeight = -1.0f;

    static float GetStateBarHeight();
    static void InitCanvas(engine::RectTransform* rect, bool adapt);
};
