#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace engine::Mathf {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// Rounds halves to the even neighbour, as the game's numeric conversions do.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

// Critically damped spring towards target; velocity is the caller's state
// between frames. deltaTime <= 0 leaves everything unchanged.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float maxSpeed, float deltaTime);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed, float deltaTime);

}  // namespace engine::Mathf
