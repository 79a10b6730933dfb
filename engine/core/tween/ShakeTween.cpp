/*
 * Draws up a list of random offsets when the shake starts, then places the transform at its
 * starting local position plus a blend of two neighbouring offsets. Begin has to run before Apply,
 * since it records the origin and fills the list. The first and last offsets are zero, so the
 * motion leaves from rest and returns to it.
 */
#include "engine/core/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/object/Transform.h"
#include "engine/core/util/Random.h"

namespace engine {

ShakeTween::ShakeTween(Transform* transform, float duration, ShakeSettings settings)
    : Tween(duration), transform_(transform), settings_(settings) {
    InitEase(Ease::Linear);
    InitTarget(transform);
}

void ShakeTween::Begin() {
    origin_ = transform_->localPosition();
    // A vibrato of 10 over 0.5 seconds gives 5 shakes; the floor of 2 keeps a very short one
    // swinging.
    const int shakes = std::max(2, static_cast<int>(std::lround(settings_.vibrato * duration())));
    const float spread = std::clamp(settings_.randomness, 0.0f, 180.0f);
    Random& random = Random::Shared();
    constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
    float angle = random.Range(0.0f, 360.0f);
    float tilt = random.Range(0.0f, 360.0f);
    offsets_.clear();
    offsets_.push_back({});
    for (int i = 0; i < shakes; ++i) {
        // With 5 shakes the strengths run 1, 0.8, 0.6, 0.4, 0.2.
        const float strength = settings_.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(shakes) : 1.0f;
        const float a = angle * kDegToRad;
        const float b = tilt * kDegToRad;
        offsets_.push_back({settings_.strength.x * std::cos(a) * strength, settings_.strength.y * std::sin(a) * strength,
                            settings_.strength.z * std::sin(b) * strength});
        // Swing back across, bent by up to the randomness either way.
        angle += 180.0f + random.Range(-spread, spread);
        tilt += 180.0f + random.Range(-spread, spread);
    }
    offsets_.push_back({});
}

void ShakeTween::Apply(float eased, float linear) {
    (void)linear;
    const float t = std::clamp(eased, 0.0f, 1.0f);
    const float scaled = t * static_cast<float>(offsets_.size() - 1);
    // The cap leaves a following offset to blend with at t = 1, where the fraction becomes 1.
    const std::size_t index = std::min(static_cast<std::size_t>(scaled), offsets_.size() - 2);
    const float fraction = scaled - static_cast<float>(index);
    Vector3 position = origin_ + Vector3::Lerp(offsets_[index], offsets_[index + 1], fraction);
    if (settings_.snapping) position = {std::round(position.x), std::round(position.y), std::round(position.z)};
    // Snapping may have rounded the position away from a fractional origin, so the end restores it
    // exactly.
    if (t >= 1.0f) position = origin_;
    transform_->SetLocalPosition(position);
}

}  // namespace engine
