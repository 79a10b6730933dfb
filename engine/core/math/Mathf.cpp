/*
 * Moves a value towards a target step by step like a damped spring, for floats and for vectors.
 * Both forms limit the distance to cover, advance the caller's velocity with the shared decay
 * factor, and snap to the target if the step would pass it. The caller must hand the same velocity
 * variable back on each step.
 */
#include "engine/core/math/Mathf.h"

namespace engine::Mathf {
namespace {

// Shared by the scalar and vector forms: the spring's decay factor for one step.
float DecayFactor(float smoothTime, float deltaTime, float& omega) {
    // The polynomial approximates e^x, so the result is close to e^-x. With smoothTime 0.2 and
    // deltaTime 0.1, omega is 10, x is 1 and the factor is 1 / 2.715, about 0.368. smoothTime must
    // not be zero; the callers raise it to at least 0.0001.
    omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

template <class V>
V SmoothDampVector(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 0.0f;
    const float exp = DecayFactor(smoothTime, deltaTime, omega);
    V change = current - target;
    const V originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqr = change.SqrMagnitude();
    // Limits the length and not each axis, which keeps the direction. An infinite maxSpeed never
    // gets past the comparison.
    if (sqr > maxChange * maxChange && sqr > 0.0f) change = change / std::sqrt(sqr) * maxChange;
    target = current - change;
    const V temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    V output = target + (change + temp) * exp;
    // Never overshoot the original target.
    const V toTarget = originalTarget - current;
    const V toOutput = output - originalTarget;
    float dot = 0.0f;
    // One template serves both vector types; z is used only where the type has it.
    if constexpr (requires { toTarget.z; }) {
        dot = toTarget.x * toOutput.x + toTarget.y * toOutput.y + toTarget.z * toOutput.z;
    } else {
        dot = toTarget.x * toOutput.x + toTarget.y * toOutput.y;
    }
    // A positive dot product means the output lies beyond the target as seen from current.
    if (dot > 0.0f) {
        output = originalTarget;
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (deltaTime <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 0.0f;
    const float exp = DecayFactor(smoothTime, deltaTime, omega);
    float change = current - target;
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // With maxSpeed 5 and smoothTime 0.2 at most 1 unit counts: going from 0 to 10, change becomes
    // -1 and the working target 1.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the output has passed the target from either side: going from 0 to 10, an output
    // of 10.2 snaps back to 10 and the velocity becomes 0.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    return SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    return SmoothDampVector(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine::Mathf
