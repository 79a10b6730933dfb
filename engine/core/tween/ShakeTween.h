#pragma once
// Shakes a transform's local position about where it stood when the shake
// began, and leaves it there at the end.
#include <vector>

#include "engine/core/math/Vector3.h"
#include "engine/core/tween/Tween.h"

namespace engine {

class Transform;

struct ShakeSettings {
    Vector3 strength{1.0f, 1.0f, 1.0f};
    // Shakes per second.
    int vibrato = 10;
    // 0..180 degrees of spread between one shake's direction and the next.
    float randomness = 90.0f;
    // Whole-unit positions only.
    bool snapping = false;
    // Strength falls to nothing over the duration.
    bool fadeOut = true;
};

class ShakeTween final : public Tween {
public:
    ShakeTween(Transform* transform, float duration, ShakeSettings settings);

protected:
    void Begin() override;
    void Apply(float eased, float linear) override;

private:
    Transform* transform_;
    ShakeSettings settings_;
    Vector3 origin_;
    std::vector<Vector3> offsets_;
};

}  // namespace engine
