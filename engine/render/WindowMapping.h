#pragma once
// How the frame (the screen's resolution) sits in the window: scaled to fit
// and centred, with bars where the aspect ratios differ. Window points (y
// down, possibly fewer than the window's pixels on a high-density display)
// map back to screen points (y up) for input.
#include <algorithm>

#include "engine/core/math/Vector2.h"

namespace engine {

struct WindowMapping {
    int frameWidth = 1;
    int frameHeight = 1;
    // The frame's place in the window's pixels.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float scale = 1.0f;
    // Window pixels per window point.
    float pixelsPerPoint = 1.0f;

    static WindowMapping Fit(int frameWidth, int frameHeight, int outputWidth, int outputHeight, int windowWidth) {
        WindowMapping m;
        m.frameWidth = std::max(frameWidth, 1);
        m.frameHeight = std::max(frameHeight, 1);
        const float ow = static_cast<float>(std::max(outputWidth, 1));
        const float oh = static_cast<float>(std::max(outputHeight, 1));
        m.scale = std::min(ow / static_cast<float>(m.frameWidth), oh / static_cast<float>(m.frameHeight));
        m.offsetX = (ow - static_cast<float>(m.frameWidth) * m.scale) * 0.5f;
        m.offsetY = (oh - static_cast<float>(m.frameHeight) * m.scale) * 0.5f;
        m.pixelsPerPoint = windowWidth > 0 ? ow / static_cast<float>(windowWidth) : 1.0f;
        return m;
    }

    Vector2 WindowToScreen(float windowX, float windowY) const {
        const float px = windowX * pixelsPerPoint;
        const float py = windowY * pixelsPerPoint;
        const float x = (px - offsetX) / scale;
        const float yDown = (py - offsetY) / scale;
        return {x, static_cast<float>(frameHeight) - yDown};
    }
};

}  // namespace engine
