/*
 * Result of one ray hit; object and transform are looked up through the collider Ref, null when it
 * is empty.
 */
#pragma once
#include "engine/core/math/Vector3.h"
#include "engine/core/object/Ref.h"

namespace engine {

class BoxCollider;
class GameObject;
class Transform;

struct RaycastHit {
    Ref<BoxCollider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;

    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
