/*
 * Runs a ray against each active box collider whose object's layer is in the mask, and sorts the
 * hits by distance. Both Raycast forms go through RaycastAll and take its first hit, so they share
 * its filtering and tie order, and cost as much as a full cast.
 */
#include "engine/scene3d/physics/Physics.h"

#include <algorithm>

#include "engine/core/object/ObjectOps.h"
#include "engine/scene3d/physics/BoxCollider.h"

namespace engine {
namespace {

// Bit n stands for layer n: layer 3 passes when the mask contains 8. The range test comes first
// because shifting by 32 or more is undefined.
bool InMask(const GameObject* object, int layerMask) {
    const int layer = object->layer();
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(layerMask) & (1u << static_cast<unsigned>(layer))) != 0;
}

}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    for (BoxCollider* collider : FindObjectsOfType<BoxCollider>()) {
        if (!collider->isActiveAndEnabled() || !InMask(collider->gameObject(), layerMask)) continue;
        if (auto hit = collider->Raycast(ray, maxDistance)) hits.push_back(*hit);
    }
    // Stable, so hits at equal distance keep the order in which the colliders were found.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

// On a miss the caller's hit is left untouched.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    auto found = Raycast(ray, maxDistance, layerMask);
    if (!found) return false;
    hit = *found;
    return true;
}

}  // namespace engine
