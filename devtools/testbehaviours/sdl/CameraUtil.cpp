/*
 * Draws a new frame through the window renderer, reads it back and copies one rectangle of it out
 * as packed RGB. The camera is only tested for presence; the rectangle alone decides what is
 * copied.
 */
#include "devtools/testbehaviours/sdl/CameraUtil.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app/Application.h"
#include "engine/render/SdlWindowRenderer.h"
#include "framework/log/Log.h"

std::optional<CapturedTexture> CameraUtil::CaptureCamera(engine::Camera* camera, const engine::Rect& rect) {
    engine::Application* application = engine::Application::TryCurrent();
    auto* window = application ? dynamic_cast<engine::SdlWindowRenderer*>(&application->renderer()) : nullptr;
    if (!camera || !window) {
        Log::E("CaptureCamera: needs a camera and a window renderer");
        return std::nullopt;
    }
    window->Render(*application);
    const engine::FrameImage frame = window->ReadFrame();

    CapturedTexture texture;
    // Rounded to whole pixels, and a negative size becomes 0, which gives an empty picture.
    texture.width = std::max(0, static_cast<int>(std::lround(rect.width)));
    texture.height = std::max(0, static_cast<int>(std::lround(rect.height)));
    texture.rgb.reserve(static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 3);
    const int left = static_cast<int>(std::lround(rect.x));
    const int bottom = static_cast<int>(std::lround(rect.y));
    // Counts down because the rectangle starts at the bottom and the picture at the top: with
    // bottom 10 and height 3, rows 12, 11 and 10 are copied in that order.
    for (int row = texture.height - 1; row >= 0; --row) {
        for (int column = 0; column < texture.width; ++column) {
            const engine::Rgba pixel = frame.At(left + column, bottom + row);
            texture.rgb.insert(texture.rgb.end(), {pixel.r, pixel.g, pixel.b});
        }
    }
    return texture;
}
