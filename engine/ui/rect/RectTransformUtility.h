#pragma once
// Conversions between screen points (pixels, origin bottom-left) and UI
// rectangles. The camera is the canvas's event camera: null for an overlay
// canvas, whose world space is screen space.
#include <optional>

#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/scene3d/physics/Ray.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
    static Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint);
    // Where the screen point's ray meets the rectangle's plane; false when it runs parallel to it.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& world);
    // The point in the rectangle's local space (pivot at the origin).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                             const Camera* camera);
};

}  // namespace engine
