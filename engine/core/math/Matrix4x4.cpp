/*
 * Builds, combines, applies and inverts 4x4 transforms for column vectors. TRS puts the
 * translation in the last column, which MultiplyPoint adds and MultiplyVector leaves out. Each
 * method returns a new value and leaves its operands unchanged.
 */
#include "engine/core/math/Matrix4x4.h"

#include <cmath>

namespace engine {

// Equals translation * rotation * scale: each rotation column is multiplied by its own axis scale.
// The rotation terms assume q has unit length. With identity q, s.x = 2 and t.x = 5, the point (1,
// 0, 0) maps to (7, 0, 0).
Matrix4x4 Matrix4x4::TRS(Vector3 t, const Quaternion& q, Vector3 s) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.m[0] = {(1 - 2 * (yy + zz)) * s.x, 2 * (xy - wz) * s.y, 2 * (xz + wy) * s.z, t.x};
    r.m[1] = {2 * (xy + wz) * s.x, (1 - 2 * (xx + zz)) * s.y, 2 * (yz - wx) * s.z, t.y};
    r.m[2] = {2 * (xz - wy) * s.x, 2 * (yz + wx) * s.y, (1 - 2 * (xx + yy)) * s.z, t.z};
    r.m[3] = {0, 0, 0, 1};
    return r;
}

// The product applies o first, then this matrix.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[i][k] * o.m[k][j];
            r.m[i][j] = sum;
        }
    }
    return r;
}

// Takes w as 1 and ignores the bottom row, so there is no perspective divide.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Gauss-Jordan elimination with partial pivoting on an augmented copy.
    double a[4][8];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            a[i][j] = m[i][j];
            a[i][j + 4] = (i == j) ? 1.0 : 0.0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row) {
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
        }
        // The largest remaining entry in this column is practically zero, so dividing by it would
        // blow up.
        if (std::fabs(a[pivot][col]) < 1e-12) return Identity();
        if (pivot != col) {
            for (int j = 0; j < 8; ++j) std::swap(a[pivot][j], a[col][j]);
        }
        const double inv = 1.0 / a[col][col];
        for (int j = 0; j < 8; ++j) a[col][j] *= inv;
        // Clears the column above the pivot as well as below, so no back substitution is needed.
        for (int row = 0; row < 4; ++row) {
            if (row == col) continue;
            // Saved first because the loop below overwrites a[row][col].
            const double f = a[row][col];
            if (f == 0.0) continue;
            for (int j = 0; j < 8; ++j) a[row][j] -= f * a[col][j];
        }
    }
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) r.m[i][j] = static_cast<float>(a[i][j + 4]);
    }
    return r;
}

}  // namespace engine
