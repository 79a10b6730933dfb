#pragma once
// A box in its object's local space (centre and size, scaled, rotated and
// moved with the object) that ray casts can hit while the collider is
// enabled and its object active. Template fields "center", "size", "isTrigger".
#include <optional>

#include "engine/core/math/Vector3.h"
#include "engine/core/object/GameObject.h"
#include "engine/scene3d/physics/Ray.h"
#include "engine/scene3d/physics/RaycastHit.h"

namespace engine {

class BoxCollider : public Component {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 value) { center_ = value; }
    Vector3 size() const { return size_; }
    void SetSize(Vector3 value) { size_ = value; }
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value) { isTrigger_ = value; }

    // The nearest entry of the ray into the box within maxDistance; nothing on a miss.
    // A ray starting inside the box hits at its origin.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;

    void Deserialize(const ComponentFields& fields) override;

private:
    Vector3 center_;
    Vector3 size_{1.0f, 1.0f, 1.0f};
    bool isTrigger_ = false;
};

}  // namespace engine
