/*
 * Checks a 2D affine matrix: building it, mapping points, joining, inverting and printing. Most
 * tests put a point through the matrix and compare the image, because that shows the order in
 * which the steps act. Expected matrices are written as six literal values, and results that
 * involve angles or division are compared with a small tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "devtools/matrix/Matrix.h"

namespace {

// A quarter turn in radians; in the cases below it takes (1, 0) to (0, 1).
constexpr float kQuarter = std::numbers::pi_v<float> / 2.0f;

Matrix Make(float a, float b, float c, float d, float tx, float ty) {
    Matrix m;
    m.a = a;
    m.b = b;
    m.c = c;
    m.d = d;
    m.tx = tx;
    m.ty = ty;
    return m;
}

// Compares value by value with a tolerance, since the float cosine of a quarter turn is about
// -4e-8 and not exactly zero.
void ExpectNear(const Matrix& actual, const Matrix& expected) {
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.c, expected.c, 1e-5f);
    EXPECT_NEAR(actual.d, expected.d, 1e-5f);
    EXPECT_NEAR(actual.tx, expected.tx, 1e-5f);
    EXPECT_NEAR(actual.ty, expected.ty, 1e-5f);
}

void ExpectPoint(engine::Vector2 actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, 1e-5f);
    EXPECT_NEAR(actual.y, y, 1e-5f);
}

TEST(MatrixTest, StartsAsTheIdentity) {
    ExpectNear(Matrix(), Make(1, 0, 0, 1, 0, 0));
    // This is a static shared by the whole process, so the check also requires that code run
    // earlier has left it at the identity.
    ExpectNear(Matrix::tempMatrix, Make(1, 0, 0, 1, 0, 0));
    ExpectPoint(Matrix().GetNewTransformedVector({3, -4}), 3, -4);
}

// A matrix recipe with a point and its expected image. The recipe is a plain function pointer, so
// its lambda must not capture anything.
struct PointCase {
    const char* name;
    void (*build)(Matrix&);
    engine::Vector2 in;
    engine::Vector2 out;
};

class MatrixPointTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(MatrixPointTest, MapsThePoint) {
    Matrix m;
    GetParam().build(m);
    ExpectPoint(m.GetNewTransformedVector(GetParam().in), GetParam().out.x, GetParam().out.y);
}

// Each call acts after the ones before it. The two setters differ in order: rotating first takes
// (1, 0) to (0, 1), scales it to (0, 3) and moves it to (5, 9); scaling first gives (2, 0), then
// (0, 2), then (5, 8).
const PointCase kPoints[] = {
    {"Translate", [](Matrix& m) { m.Translate(2, 3); }, {1, 1}, {3, 4}},
    {"Scale", [](Matrix& m) { m.Scale(2, 3); }, {1, 1}, {2, 3}},
    {"RotateQuarter", [](Matrix& m) { m.Rotate(kQuarter); }, {1, 0}, {0, 1}},
    // Rotate turns the translation too; RotateInPlace leaves it.
    {"TranslateThenRotate", [](Matrix& m) { m.Translate(1, 0); m.Rotate(kQuarter); }, {0, 0}, {0, 1}},
    {"TranslateThenRotateInPlace", [](Matrix& m) { m.Translate(1, 0); m.RotateInPlace(kQuarter); }, {1, 0}, {1, 1}},
    {"ScaleAfterTranslate", [](Matrix& m) { m.Translate(1, 1); m.Scale(2, 2); }, {0, 0}, {2, 2}},
    {"RotateThenScaleSetter", [](Matrix& m) { m.SetRotateThenScale(5, 6, 2, 3, kQuarter); }, {1, 0}, {5, 9}},
    {"ScaleThenRotateSetter", [](Matrix& m) { m.SetScaleThenRotate(5, 6, 2, 3, kQuarter); }, {1, 0}, {5, 8}},
};

INSTANTIATE_TEST_SUITE_P(Transforms, MatrixPointTest, ::testing::ValuesIn(kPoints),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(MatrixTest, ReadsScaleAndRotationBack) {
    Matrix m;
    // Scaling before turning keeps the images of the axes at right angles with lengths 2 and 3, so
    // both factors and the angle can be read back.
    m.SetScaleThenRotate(0, 0, 2, 3, 0.5f);
    EXPECT_NEAR(m.GetScaleX(), 2.0f, 1e-5f);
    EXPECT_NEAR(m.GetScaleY(), 3.0f, 1e-5f);
    // The y axis' image, less a quarter turn; for this matrix the angle is the rotation.
    EXPECT_NEAR(m.GetRotation(), 0.5f, 1e-5f);
    // The unit vector is (1, 1): 1 + 3 + 5 = 9 and 2 + 4 + 6 = 12.
    ExpectPoint(Make(1, 2, 3, 4, 5, 6).GetTransformedUnitVector(), 9, 12);
}

TEST(MatrixTest, ConcatRunsThisFirstThenTheOther) {
    Matrix translate;
    translate.Translate(1, 0);
    Matrix rotate;
    rotate.Rotate(kQuarter);

    // Works on a clone because Concat changes the matrix it is called on, and translate is needed
    // again below.
    Matrix m = translate.Clone();
    m.Concat(rotate);
    ExpectPoint(m.GetNewTransformedVector({0, 0}), 0, 1);  // moved, then turned

    Matrix other = translate.Clone();
    other.ConcatOther(rotate);
    ExpectPoint(other.GetNewTransformedVector({0, 0}), 1, 0);  // turned, then moved

    Matrix copied;
    // Has to equal translate.Concat(rotate), with the first argument acting first.
    copied.ConcatAndCopyValues(translate, rotate);
    ExpectNear(copied, m);
}

TEST(MatrixTest, ConcatUsesTheValuesFromBeforeTheUpdate) {
    Matrix m = Make(1, 2, 3, 4, 5, 6);
    m.Concat(Make(7, 8, 9, 10, 11, 12));
    // The first value is 1 * 7 + 2 * 9 = 25 and the second 1 * 8 + 2 * 10 = 28. Had the 25 already
    // replaced the 1, the second would come out as 25 * 8 + 2 * 10 = 220.
    ExpectNear(m, Make(25, 28, 57, 64, 11 + 6 * 9 + 5 * 7, 12 + 6 * 10 + 5 * 8));
}

TEST(MatrixTest, InvertUndoesTheTransform) {
    Matrix m;
    m.SetRotateThenScale(3, -2, 2, 0.5f, 0.7f);
    Matrix inverse = m.Clone();
    inverse.Invert();
    const engine::Vector2 image = m.GetNewTransformedVector({1.5f, -4});
    // Sending the image back through the inverse must return the starting point, which also covers
    // the translation.
    ExpectPoint(inverse.GetNewTransformedVector(image), 1.5f, -4);

    Matrix copied;
    copied.InvertAndCopyValues(m);
    ExpectNear(copied, inverse);

    Matrix both = m.Clone();
    both.Concat(inverse);
    ExpectNear(both, Matrix());
}

TEST(MatrixTest, SingularMatrixInvertsToInfinities) {
    // The determinant is 1 * 4 - 2 * 2 = 0 without rounding, so the float division gives an
    // infinity and no exception.
    Matrix m = Make(1, 2, 2, 4, 0, 0);
    m.Invert();
    EXPECT_TRUE(std::isinf(m.a));
}

TEST(MatrixTest, LiftsPointsAndPrintsItsValues) {
    Matrix m = Make(1, 0, 0, 1, 2, 3);
    // The matrix moves x and y, (1 + 2, 1 + 3), while the depth of 7 passes through unchanged. The
    // values are small whole numbers, so exact equality holds.
    const engine::Vector3 lifted = m.GetVector3FromLocalVector2({1, 1}, 7);
    EXPECT_EQ(lifted, engine::Vector3(3, 4, 7));
    engine::Vector3 out;
    m.ApplyVector3FromLocalVector2(out, {0, 0}, -1);
    EXPECT_EQ(out, engine::Vector3(2, 3, -1));
    // The whole text is compared, including the space before the closing brackets and numbers
    // without trailing zeros.
    EXPECT_EQ(Make(1, 0, 0, 1, 2.5f, 3).ToString(), "[[Matrix A:1 B:0 C:0 D:1 TX:2.5 TY:3 ]]");
    m.ResetToIdentity();
    ExpectNear(m, Matrix());
}

}  // namespace
