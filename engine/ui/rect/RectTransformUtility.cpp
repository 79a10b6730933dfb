/*
 * Converts between screen points and UI rectangles by casting a ray onto the rectangle's plane.
 * The containment test builds on the local-point conversion, which builds on the world-point one,
 * so a failure there makes all three return false. The rectangle's ancestors are refreshed first,
 * because the plane is taken from its world position and rotation.
 */
#include "engine/ui/rect/RectTransformUtility.h"

#include <cmath>

#include "engine/scene3d/camera/Camera.h"
#include "engine/ui/rect/RectTransform.h"

namespace engine {

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    return camera ? camera->WorldToScreenPoint(world).XY() : world.XY();
}

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 screenPoint) {
    if (camera) return camera->ScreenPointToRay(screenPoint);
    // Without a camera, x and y are already world coordinates, so the ray runs straight along z.
    return Ray({screenPoint.x, screenPoint.y, -100.0f}, {0.0f, 0.0f, 1.0f});
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& world) {
    if (!rect) return false;
    const_cast<RectTransform*>(rect)->ResolveChain();
    const Ray ray = ScreenPointToRay(camera, screenPoint);
    const Vector3 normal = rect->rotation() * Vector3{0.0f, 0.0f, -1.0f};
    const float facing = Vector3::Dot(ray.direction, normal);
    if (std::fabs(facing) < 1e-6f) return false;
    // For an unrotated rectangle at z 0 and a ray from z -100, this is -100 / -1 = 100, which
    // lands on z 0.
    const float distance = Vector3::Dot(rect->position() - ray.origin, normal) / facing;
    world = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    local = rect->InverseTransformPoint(world).XY();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect->rect().Contains(local);
}

}  // namespace engine
