#pragma once
#include "engine/core/math/Vector3.h"

namespace engine {

// Unit quaternion for rotations. Euler angles are in degrees and apply about
// z, then x, then y (so yaw about y is outermost, as cameras expect).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static Quaternion Euler(Vector3 degrees);
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees) { return Euler({xDegrees, yDegrees, zDegrees}); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);

    // In 0..360 per axis.
    Vector3 EulerAngles() const;
    Quaternion Inverse() const;
    Quaternion Normalized() const;

    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(Vector3 v) const;
    constexpr bool operator==(const Quaternion&) const = default;

    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
};

}  // namespace engine
