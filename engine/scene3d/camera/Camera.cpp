/*
 * Converts between screen pixels and world positions by way of camera space, using the transform's
 * position and rotation and the current screen size. HalfExtents gives half the view's width and
 * height, as a fixed size when orthographic or at depth 1 in perspective, and the three
 * conversions scale by it. The z of a screen point carries the depth along the view axis, which
 * ScreenToWorldPoint needs to undo WorldToScreenPoint.
 */
#include "engine/scene3d/camera/Camera.h"

#include <cmath>

#include "engine/core/data/ComponentFields.h"
#include "engine/io/Screen.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

int Camera::pixelWidth() const { return Screen::Width(); }
int Camera::pixelHeight() const { return Screen::Height(); }

float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

float Camera::yaw() const { return transform()->eulerAngles().y; }

void Camera::SetYaw(float degrees) {
    // The other two angles are read first and written back, so turning keeps pitch and roll.
    Vector3 angles = transform()->eulerAngles();
    angles.y = degrees;
    transform()->SetEulerAngles(angles);
}

Vector2 Camera::HalfExtents() const {
    // The field of view is vertical and the width follows from the aspect: 60 degrees gives
    // tan(30) = 0.577, and on a 16:9 screen a half width of about 1.026.
    const float halfHeight = orthographic_ ? orthographicSize_ : std::tan(fieldOfView_ * 0.5f * kDegToRad);
    return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Transform* t = transform();
    const Vector3 local = t->rotation().Inverse() * (world - t->position());
    const Vector2 half = HalfExtents();
    float nx = 0.0f;
    float ny = 0.0f;
    if (orthographic_) {
        nx = half.x != 0.0f ? local.x / half.x : 0.0f;
        ny = half.y != 0.0f ? local.y / half.y : 0.0f;
    } else {
        // Points behind the camera are mirrored, as a projection does; callers check z.
        const float z = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
        nx = local.x / (z * half.x);
        ny = local.y / (z * half.y);
    }
    return {(nx + 1.0f) * 0.5f * static_cast<float>(pixelWidth()), (ny + 1.0f) * 0.5f * static_cast<float>(pixelHeight()),
            local.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Transform* t = transform();
    const Vector2 half = HalfExtents();
    const float w = static_cast<float>(pixelWidth());
    const float h = static_cast<float>(pixelHeight());
    // Pixels become -1 to 1 across the screen: x = 600 of 800 gives 0.5. A screen without width
    // maps to the centre.
    const float nx = w > 0.0f ? screen.x / w * 2.0f - 1.0f : 0.0f;
    const float ny = h > 0.0f ? screen.y / h * 2.0f - 1.0f : 0.0f;
    Vector3 local;
    if (orthographic_) {
        local = {nx * half.x, ny * half.y, screen.z};
    } else {
        // Perspective offsets grow with depth, so z = 0 gives the camera's own position.
        local = {nx * half.x * screen.z, ny * half.y * screen.z, screen.z};
    }
    return t->position() + t->rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Transform* t = transform();
    const Vector2 half = HalfExtents();
    const float w = static_cast<float>(pixelWidth());
    const float h = static_cast<float>(pixelHeight());
    const float nx = w > 0.0f ? screen.x / w * 2.0f - 1.0f : 0.0f;
    const float ny = h > 0.0f ? screen.y / h * 2.0f - 1.0f : 0.0f;
    if (orthographic_) {
        const Vector3 local{nx * half.x, ny * half.y, near_};
        return Ray(t->position() + t->rotation() * local, t->forward());
    }
    // With a z of 1, scaling by the near distance puts the start on the near plane. Orthographic
    // rays start there too, but all run along forward.
    const Vector3 direction{nx * half.x, ny * half.y, 1.0f};
    return Ray(t->position() + t->rotation() * (direction * near_), t->rotation() * direction);
}

void Camera::Deserialize(const ComponentFields& fields) {
    // Each field's present value goes in as its fallback.
    orthographic_ = fields.GetBool("orthographic", orthographic_);
    orthographicSize_ = fields.GetFloat("orthographicSize", orthographicSize_);
    fieldOfView_ = fields.GetFloat("fieldOfView", fieldOfView_);
    near_ = fields.GetFloat("nearClipPlane", near_);
    far_ = fields.GetFloat("farClipPlane", far_);
    depth_ = fields.GetFloat("depth", depth_);
}

}  // namespace engine
