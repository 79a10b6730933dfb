/*
 * Tests a ray against a box that may be moved, turned and scaled, by taking the ray into the box's
 * local space and clipping it there against three pairs of parallel planes. The result goes back
 * out as a world point, world distance and world normal in a RaycastHit, whose object lookups are
 * defined here too because they need the full BoxCollider type.
 */
#include "engine/scene3d/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/data/ComponentFields.h"

namespace engine {

GameObject* RaycastHit::gameObject() const {
    BoxCollider* c = collider.Get();
    return c ? c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    BoxCollider* c = collider.Get();
    return c ? c->transform() : nullptr;
}

std::optional<RaycastHit> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
    const Transform* t = transform();
    if (!t) return std::nullopt;
    const Matrix4x4 worldToLocal = t->worldToLocalMatrix();
    const Vector3 origin = worldToLocal.MultiplyPoint(ray.origin);
    // Left unnormalised on purpose: on an object scaled by 2, local distances and this vector both
    // halve, so their ratio is still the distance along the world ray.
    const Vector3 direction = worldToLocal.MultiplyVector(ray.direction);
    const Vector3 half = Vector3::Scale(size_, {0.5f, 0.5f, 0.5f});
    // Absolute values keep minCorner below maxCorner when a size component is negative.
    const Vector3 minCorner = center_ - Vector3{std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    const Vector3 maxCorner = center_ + Vector3{std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};

    // Slabs in local space, where the box is axis aligned; the parameter is the same along the world ray.
    float tNear = 0.0f;
    float tFar = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    float nearSign = 0.0f;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float lo[3] = {minCorner.x, minCorner.y, minCorner.z};
    const float hi[3] = {maxCorner.x, maxCorner.y, maxCorner.z};
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of planes never crosses them, so it misses unless it already
        // lies between them; this also avoids dividing by almost zero.
        if (std::fabs(d[axis]) < 1e-9f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t1 = (lo[axis] - o[axis]) / d[axis];
        float t2 = (hi[axis] - o[axis]) / d[axis];
        // With planes at -0.5 and 0.5, a ray from -5 along + gives t1 = 4.5 and t2 = 5.5 and
        // enters the low face, normal -1. Travelling the other way swaps them and gives +1.
        float sign = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = axis;
            nearSign = sign;
        }
        tFar = std::min(tFar, t2);
        // Also rejects a box behind the ray: its tFar is negative while tNear starts at 0.
        if (tNear > tFar) return std::nullopt;
    }
    if (tNear > maxDistance) return std::nullopt;
    RaycastHit hit;
    hit.collider = const_cast<BoxCollider*>(this);
    hit.point = ray.GetPoint(tNear);
    hit.distance = tNear;
    if (nearAxis >= 0) {
        Vector3 localNormal;
        if (nearAxis == 0) localNormal.x = nearSign;
        if (nearAxis == 1) localNormal.y = nearSign;
        if (nearAxis == 2) localNormal.z = nearSign;
        hit.normal = (t->rotation() * localNormal).Normalized();
    } else {
        // No plane was entered at a positive distance, so the ray began inside and there is no
        // face to take a normal from.
        hit.normal = -ray.direction;
    }
    return hit;
}

void BoxCollider::Deserialize(const ComponentFields& fields) {
    center_ = fields.GetVector3("center", center_);
    size_ = fields.GetVector3("size", size_);
    isTrigger_ = fields.GetBool("isTrigger", isTrigger_);
}

}  // namespace engine
