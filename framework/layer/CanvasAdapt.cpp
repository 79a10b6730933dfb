/*
 * Turns the host's status-bar height, asked for while the stored value is negative, into offsets:
 * a height of 40 gives top -40 and bottom 40.
 */
#include "framework/layer/CanvasAdapt.h"

#include "framework/hooks/FrameworkHooks.h"

float CanvasAdapt::GetStateBarHeight() {
    if (StateBarHeight < 0.0f) StateBarHeight = static_cast<float>(FrameworkHooks::GetStateBarHeight());
    return StateBarHeight;
}

void CanvasAdapt::InitCanvas(engine::RectTransform* rect, bool adapt) {
    if (!rect || !adapt) return;
    const float height = GetStateBarHeight();
    rect->SetOffsetMax({0.0f, -height});
    rect->SetOffsetMin({0.0f, height});
}
