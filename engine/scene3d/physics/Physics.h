#pragma once
// Ray casts against the box colliders of the loaded scenes (enabled
// colliders on active objects only).
#include <limits>
#include <optional>
#include <vector>

#include "engine/scene3d/physics/Ray.h"
#include "engine/scene3d/physics/RaycastHit.h"

namespace engine {

class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit; on ties the collider found first in hierarchy order.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kAllLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kAllLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity, int layerMask = kAllLayers);
};

}  // namespace engine
