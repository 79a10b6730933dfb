/*
 * Implements rotation arithmetic on quaternions: building them from angles, combining and applying
 * them, reading angles back and blending. Angles are degrees at the interface and radians inside.
 * Most formulas expect unit length, which AngleAxis provides for a unit axis and Normalized
 * restores.
 */
#include "engine/core/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float WrapDegrees(float degrees) {
    // fmod keeps the sign of its input, so -30 stays -30 and needs the added turn to become 330.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // Tiny negative values round to 360 above; keep the result in [0, 360).
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}

}  // namespace

Quaternion Quaternion::Euler(Vector3 degrees) {
    const Quaternion qx = AngleAxis(degrees.x, Vector3::Right());
    const Quaternion qy = AngleAxis(degrees.y, Vector3::Up());
    const Quaternion qz = AngleAxis(degrees.z, Vector3::Forward());
    // The rightmost factor acts first on a vector, so this order is what makes z the first turn
    // and y the last.
    return (qy * qx) * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    // A quaternion holds half the angle: 90 degrees about (0, 1, 0) gives (0, 0.7071, 0, 0.7071).
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Vector3 Quaternion::EulerAngles() const {
    // Rotation matrix entries needed for the z-x-y decomposition.
    const float m12 = 2.0f * (y * z - w * x);
    // This entry is minus the sine of the x angle. Rounding can push it slightly past 1, where
    // asin would return NaN.
    const float sinX = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey = 0.0f;
    float ez = 0.0f;
    // Fails within about 0.8 degrees of straight up or down, where the cosine of x, a factor in
    // all four entries below, is too small for atan2 to give steady angles.
    if (std::fabs(sinX) < 0.9999f) {
        const float m02 = 2.0f * (x * z + w * y);
        const float m22 = 1.0f - 2.0f * (x * x + y * y);
        const float m10 = 2.0f * (x * y + w * z);
        const float m11 = 1.0f - 2.0f * (x * x + z * z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: z is folded into y.
        const float m20 = 2.0f * (x * z - w * y);
        const float m00 = 1.0f - 2.0f * (y * y + z * z);
        // Only the combined turn can be recovered here: Euler angles (90, 50, 20) come back as
        // (90, 30, 0).
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

Quaternion Quaternion::Inverse() const {
    const float n = x * x + y * y + z * z + w * w;
    if (n <= 0.0f) return Identity();
    // Dividing by the squared length makes this correct for quaternions that are not of unit
    // length too.
    return {-x / n, -y / n, -z / n, w / n};
}

Quaternion Quaternion::Normalized() const {
    const float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n <= 1e-8f) return Identity();
    return {x / n, y / n, z / n, w / n};
}

// a * b applies b first, then a; swapping the operands gives a different rotation in general.
Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

// Equals q * v * inverse(q) for a unit quaternion, reduced to two cross products.
Vector3 Quaternion::operator*(Vector3 v) const {
    const Vector3 u{x, y, z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value; the limit of 1 keeps acos defined.
    // Differences below about 0.16 degrees are reported as 0.
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * kRadToDeg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Quaternion end = b;
    float cosTheta = Dot(a, b);
    // Flipping the sign of one end keeps its rotation but makes the blend take the shorter way
    // round.
    if (cosTheta < 0.0f) {
        end = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // For nearly equal rotations sinTheta approaches 0 and the division below would break down, so
    // a straight blend, brought back to unit length, stands in.
    if (cosTheta > 0.9995f) {
        return Quaternion{a.x + (end.x - a.x) * t, a.y + (end.y - a.y) * t, a.z + (end.z - a.z) * t,
                          a.w + (end.w - a.w) * t}
            .Normalized();
    }
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return {a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb, a.w * wa + end.w * wb};
}

}  // namespace engine
