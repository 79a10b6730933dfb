/*
 * A plain value of four floats with componentwise arithmetic, usable in constant expressions.
 */
#pragma once
#include "engine/core/math/Vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    // Compares exactly, without a tolerance, so results of rounding may differ.
    constexpr bool operator==(const Vector4&) const = default;

    // t is not clamped: from 0 to 2, a t of 1.5 gives 3.
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
};

}  // namespace engine
