/*
 * A ray whose constructor normalises its direction, so GetPoint takes a true distance; assigning
 * direction directly skips that step.
 */
#pragma once
#include "engine/core/math/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length

    Ray() = default;
    Ray(Vector3 from, Vector3 towards) : origin(from), direction(towards.Normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
