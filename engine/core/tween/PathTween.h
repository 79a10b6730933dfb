#pragma once
// Moves a transform from where it stands through waypoints along straight
// segments, at an even speed over the whole length.
#include <vector>

#include "engine/core/math/Vector3.h"
#include "engine/core/tween/Tween.h"

namespace engine {

class Transform;

class PathTween final : public Tween {
public:
    // local: the waypoints are local positions; otherwise world positions.
    PathTween(Transform* transform, std::vector<Vector3> waypoints, float duration, bool local = false);

    // The point at a fraction 0..1 of the path's length.
    Vector3 PointAt(float fraction) const;

protected:
    void Begin() override;
    void Apply(float eased, float linear) override;

private:
    Transform* transform_;
    std::vector<Vector3> waypoints_;
    std::vector<Vector3> points_;
    std::vector<float> cumulative_;
    bool local_;
};

}  // namespace engine
