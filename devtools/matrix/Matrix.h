#pragma once
// A 2D affine transform: (x, y) maps to (a x + c y + tx, b x + d y + ty).
// Operations change the matrix itself unless they name a result. A singular
// matrix inverts to infinities, as the division gives.
#include <string>

#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

class Matrix {
public:
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    // An identity made once, for callers' scratch use.
    static Matrix tempMatrix;

    Matrix Clone() const { return *this; }
    void CopyValues(const Matrix& source) { *this = source; }
    void SetRotateThenScale(float x, float y, float scaleX, float scaleY, float rotation);
    void SetScaleThenRotate(float x, float y, float scaleX, float scaleY, float rotation);
    void Translate(float dx, float dy);
    void Scale(float sx, float sy);
    void Rotate(float rotation);
    // Rotates the linear part only; the translation stays.
    void RotateInPlace(float rotation);
    float GetScaleX() const;
    float GetScaleY() const;
    // The angle of the image of the y axis, less a quarter turn.
    float GetRotation() const;
    engine::Vector2 GetNewTransformedVector(engine::Vector2 v) const;
    // The image of the point (1, 1).
    engine::Vector2 GetTransformedUnitVector() const;
    // This followed by other.
    void Concat(const Matrix& other);
    // Other followed by this.
    void ConcatOther(const Matrix& other);
    // This becomes first followed by second.
    void ConcatAndCopyValues(const Matrix& first, const Matrix& second);
    void Invert();
    void InvertAndCopyValues(const Matrix& other);
    engine::Vector3 GetVector3FromLocalVector2(engine::Vector2 v, float z) const;
    void ApplyVector3FromLocalVector2(engine::Vector3& out, engine::Vector2 v, float z) const;
    void ResetToIdentity() { *this = Matrix(); }
    std::string ToString() const;
};
