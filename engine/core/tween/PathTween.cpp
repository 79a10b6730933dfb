/*
 * Moves a transform along straight segments through its waypoints, by distance travelled rather
 * than by waypoint count. Begin measures the path, and Apply places the transform at the point
 * PointAt finds.
 */
#include "engine/core/tween/PathTween.h"

#include <algorithm>

#include "engine/core/object/Transform.h"

namespace engine {

PathTween::PathTween(Transform* transform, std::vector<Vector3> waypoints, float duration, bool local)
    : Tween(duration), transform_(transform), waypoints_(std::move(waypoints)), local_(local) {
    InitTarget(transform);
}

// The path starts where the transform is now, not where it was at construction. cumulative_[i] is
// the length from the start to points_[i].
void PathTween::Begin() {
    points_.clear();
    points_.push_back(local_ ? transform_->localPosition() : transform_->position());
    points_.insert(points_.end(), waypoints_.begin(), waypoints_.end());
    cumulative_.assign(1, 0.0f);
    for (std::size_t i = 1; i < points_.size(); ++i) {
        cumulative_.push_back(cumulative_.back() + Vector3::Distance(points_[i - 1], points_[i]));
    }
}

Vector3 PathTween::PointAt(float fraction) const {
    if (points_.empty()) return {};
    if (points_.size() == 1 || cumulative_.back() <= 0.0f) return points_.back();
    // Eases that overshoot run along the first or last segment's line.
    const float distance = fraction * cumulative_.back();
    // With lengths 0, 3 and 10, fraction 0.5 is distance 5: segment 2, t = 2/7.
    std::size_t segment = 1;
    while (segment + 1 < points_.size() && cumulative_[segment] < distance) ++segment;
    const float start = cumulative_[segment - 1];
    const float length = cumulative_[segment] - start;
    // A repeated waypoint makes a segment of no length, which must not divide.
    const float t = length <= 0.0f ? 1.0f : (distance - start) / length;
    return Vector3::Lerp(points_[segment - 1], points_[segment], t);
}

void PathTween::Apply(float eased, float linear) {
    (void)linear;
    const Vector3 point = PointAt(eased);
    if (local_) {
        transform_->SetLocalPosition(point);
    } else {
        transform_->SetPosition(point);
    }
}

}  // namespace engine
