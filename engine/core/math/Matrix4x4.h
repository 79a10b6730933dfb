#pragma once
#include <array>

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

namespace engine {

// Column vectors, row-major storage: m[row][column].
struct Matrix4x4 {
    std::array<std::array<float, 4>, 4> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 TRS(Vector3 translation, const Quaternion& rotation, Vector3 scale);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // The identity when the matrix is singular (a zero scale somewhere up the tree).
    Matrix4x4 Inverse() const;
    Vector3 Translation() const { return {m[0][3], m[1][3], m[2][3]}; }
};

}  // namespace engine
