#pragma once
// Captures what the window draws into a picture. The window renderer draws
// every camera and the UI into one frame, so the capture is of the whole
// frame that the camera is part of; the frame is drawn afresh for it. The
// rectangle is in screen points from the bottom-left, like camera rects.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/scene3d/camera/Camera.h"
#include "engine/ui/rect/Rect.h"

struct CapturedTexture {
    int width = 0;
    int height = 0;
    // 24-bit RGB, rows from the top.
    std::vector<std::uint8_t> rgb;
};

class CameraUtil {
public:
    // Nothing, after an error line, without a camera or a window to draw in.
    static std::optional<CapturedTexture> CaptureCamera(engine::Camera* camera, const engine::Rect& rect);
};
