#pragma once
// A component on a graphic's object (or above it) that decides, point by
// point, whether the graphic takes a pointer: false lets the pointer through
// to whatever lies below (a spotlight mask's hole).
#include "engine/core/math/Vector2.h"

namespace engine {

class Camera;

class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) = 0;
};

}  // namespace engine
