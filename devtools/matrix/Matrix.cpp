/*
 * Builds, combines, inverts and applies 2D affine transforms. The pair (a, b) is the image of the
 * x axis, (c, d) that of the y axis, and (tx, ty) that of the origin. Translate, Scale and Rotate
 * act after the transform already held, so the order of calls matters. Angles are in radians.
 */
#include "devtools/matrix/Matrix.h"

#include <cmath>

#include "framework/log/Log.h"

Matrix Matrix::tempMatrix;

// The scales act on the output axes: with a quarter turn and scales 2 and 1, (1, 0) maps to (0,
// 1), while SetScaleThenRotate maps it to (0, 2).
void Matrix::SetRotateThenScale(float x, float y, float scaleX, float scaleY, float rotation) {
    const float cosR = std::cos(rotation);
    const float sinR = std::sin(rotation);
    a = cosR * scaleX;
    b = sinR * scaleY;
    c = -sinR * scaleX;
    d = cosR * scaleY;
    tx = x;
    ty = y;
}

void Matrix::SetScaleThenRotate(float x, float y, float scaleX, float scaleY, float rotation) {
    const float cosR = std::cos(rotation);
    const float sinR = std::sin(rotation);
    a = cosR * scaleX;
    b = sinR * scaleX;
    c = -sinR * scaleY;
    d = cosR * scaleY;
    tx = x;
    ty = y;
}

void Matrix::Translate(float dx, float dy) {
    tx += dx;
    ty += dy;
}

// The translation is scaled too: Translate(1, 0) then Scale(2, 2) leaves tx at 2, the reverse
// order at 1.
void Matrix::Scale(float sx, float sy) {
    a *= sx;
    c *= sx;
    tx *= sx;
    b *= sy;
    d *= sy;
    ty *= sy;
}

namespace {

void RotatePair(float& p, float& q, float cosR, float sinR) {
    // q needs the old p, which the next line overwrites.
    const float oldP = p;
    p = cosR * oldP - sinR * q;
    q = sinR * oldP + cosR * q;
}

}  // namespace

void Matrix::Rotate(float rotation) {
    const float cosR = std::cos(rotation);
    const float sinR = std::sin(rotation);
    RotatePair(a, b, cosR, sinR);
    RotatePair(c, d, cosR, sinR);
    RotatePair(tx, ty, cosR, sinR);
}

void Matrix::RotateInPlace(float rotation) {
    const float cosR = std::cos(rotation);
    const float sinR = std::sin(rotation);
    RotatePair(a, b, cosR, sinR);
    RotatePair(c, d, cosR, sinR);
}

// The length of the x axis image, so the sign of a mirroring scale is lost.
float Matrix::GetScaleX() const { return std::sqrt(a * a + b * b); }
float Matrix::GetScaleY() const { return std::sqrt(c * c + d * d); }
// The result lies between -270 and 90 degrees: a turn of 135 comes back as -225, the same
// direction.
float Matrix::GetRotation() const { return std::atan2(d, c) - 1.5707964f; }

engine::Vector2 Matrix::GetNewTransformedVector(engine::Vector2 v) const {
    return {a * v.x + c * v.y + tx, b * v.x + d * v.y + ty};
}

engine::Vector2 Matrix::GetTransformedUnitVector() const { return {a + c + tx, b + d + ty}; }

void Matrix::Concat(const Matrix& o) {
    const Matrix m = *this;
    a = m.a * o.a + m.b * o.c;
    b = m.a * o.b + m.b * o.d;
    c = m.c * o.a + m.d * o.c;
    d = m.c * o.b + m.d * o.d;
    tx = o.tx + m.ty * o.c + m.tx * o.a;
    ty = o.ty + m.ty * o.d + m.tx * o.b;
}

void Matrix::ConcatOther(const Matrix& o) {
    const Matrix m = *this;
    a = m.a * o.a + m.c * o.b;
    b = m.b * o.a + m.d * o.b;
    c = m.a * o.c + m.c * o.d;
    d = m.b * o.c + m.d * o.d;
    tx = m.tx + m.a * o.tx + m.c * o.ty;
    ty = m.ty + m.b * o.tx + m.d * o.ty;
}

// first may be this matrix, but second must not be, as it would be overwritten before it is read.
void Matrix::ConcatAndCopyValues(const Matrix& first, const Matrix& second) {
    *this = first;
    Concat(second);
}

// The copy is needed because the fields are written while the source is still being read.
void Matrix::Invert() { InvertAndCopyValues(Matrix(*this)); }

void Matrix::InvertAndCopyValues(const Matrix& o) {
    const float e = 1.0f / (o.a * o.d - o.b * o.c);
    a = o.d * e;
    b = -o.b * e;
    c = -o.c * e;
    d = o.a * e;
    tx = e * (o.c * o.ty - o.d * o.tx);
    ty = -e * (o.a * o.ty - o.b * o.tx);
}

engine::Vector3 Matrix::GetVector3FromLocalVector2(engine::Vector2 v, float z) const {
    const engine::Vector2 image = GetNewTransformedVector(v);
    return {image.x, image.y, z};
}

void Matrix::ApplyVector3FromLocalVector2(engine::Vector3& out, engine::Vector2 v, float z) const {
    out = GetVector3FromLocalVector2(v, z);
}

std::string Matrix::ToString() const {
    return Log::Format("[[Matrix A:{0} B:{1} C:{2} D:{3} TX:{4} TY:{5} ]]",
                       {logtext::ToLogText(a), logtext::ToLogText(b), logtext::ToLogText(c), logtext::ToLogText(d),
                        logtext::ToLogText(tx), logtext::ToLogText(ty)});
}
