/*
 * Exercises the 3x3 matrix operations against results worked out by hand or built a second way.
 * The matrix is stored row by row and multiplies column vectors from the left, and angles are in
 * turns, so 0.25 is a quarter turn. Small helpers return matrices by value so that expected
 * results can be nested in one expression. Tests of operations that take an output argument also
 * pass an input as the output and demand the same result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/math/Matrix33.h"
#include "tests/foundation/MathNear.h"

namespace {

Matrix33 Identity() {
    Matrix33 m;
    return m.SetIdentity();
}

Matrix33 AxisAngle(float x, float y, float z, AngleTurns angle) {
    Matrix33 m;
    return m.SetAxisAngle(x, y, z, angle);
}

// Returns a * b; on a column vector b acts first, then a.
Matrix33 Product(const Matrix33& a, const Matrix33& b) {
    Matrix33 m;
    return Matrix33Multiply(m, a, b);
}

// The entries of both matrices are small binary fractions, so products come out exact and can be
// compared with tolerance 0.
const Matrix33 kA{{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 10.0f}};
const Matrix33 kB{{0.5f, -1.0f, 2.0f, 0.0f, 3.0f, 1.0f, -2.0f, 1.0f, 0.25f}};

TEST(MathMatrix33, RotationYXZIsTheProductOfAxisRotations) {
    const struct {
        float ax, ay, az;
    } cases[] = {{0.1f, 0.2f, 0.3f},
                 {-0.4f, 0.05f, 0.7f},
                 {0.25f, 0.0f, 0.0f},
                 {0.0f, 0.6f, 0.0f},
                 {0.0f, 0.0f, -0.3f}};
    for (const auto& c : cases) {
        Matrix33 m;
        m.SetRotationYXZ(c.ax, c.ay, c.az);
        // Ry * Rx * Rz: a column vector is turned about z first, then x, then y. Another factor
        // order fails the cases that have several nonzero angles.
        const Matrix33 expected =
            Product(Product(AxisAngle(0, 1, 0, c.ay), AxisAngle(1, 0, 0, c.ax)), AxisAngle(0, 0, 1, c.az));
        EXPECT_TRUE(Near(m, expected, 1e-6f)) << c.ax << " " << c.ay << " " << c.az;
    }
}

// A positive quarter turn carries x to y about z, y to z about x, and z to x about y; a flipped
// sign or a transposed matrix would negate these images.
TEST(MathMatrix33, RotationsAreRightHandedInTurns) {
    Vector3 image;
    Matrix33MulVector(image, AxisAngle(0, 0, 1, 0.25f), {1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Near(image, Vector3{0.0f, 1.0f, 0.0f}, 1e-6f));
    Matrix33MulVector(image, AxisAngle(1, 0, 0, 0.25f), {0.0f, 1.0f, 0.0f});
    EXPECT_TRUE(Near(image, Vector3{0.0f, 0.0f, 1.0f}, 1e-6f));
    Matrix33MulVector(image, AxisAngle(0, 1, 0, 0.25f), {0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(Near(image, Vector3{1.0f, 0.0f, 0.0f}, 1e-6f));
}

TEST(MathMatrix33, FromQuaternionMatchesAxisAngle) {
    // A unit quaternion holds the sine and cosine of half the angle, here half of 0.3 turn in
    // radians.
    const float h = 0.3f * kTurnsToRadians / 2.0f;
    // Dividing by sqrt(14), the length of (1, 2, 3), makes the vector part a unit axis times
    // sin(h).
    const float k = std::sin(h) / std::sqrt(14.0f);
    Matrix33 m;
    m.SetFromQuaternion({1.0f * k, 2.0f * k, 3.0f * k, std::cos(h)});
    const float n = 1.0f / std::sqrt(14.0f);
    EXPECT_TRUE(Near(m, AxisAngle(n, 2.0f * n, 3.0f * n, 0.3f), 1e-6f));
    m.SetFromQuaternion({0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(Near(m, Identity(), 0.0f));
}

TEST(MathMatrix33, RowsAndColumns) {
    Matrix33 m = kA;
    Vector3 v;
    EXPECT_TRUE(Near(m.GetRow(v, 1), Vector3{4.0f, 5.0f, 6.0f}, 0.0f));
    EXPECT_TRUE(Near(m.GetColumn(v, 2), Vector3{3.0f, 6.0f, 10.0f}, 0.0f));
    // SetRow returns a pointer to the row's first element; row 2 starts at index 6.
    EXPECT_EQ(m.SetRow(2, {-1.0f, -2.0f, -3.0f}), &m.m[6]);
    // Written after row 2, so the shared corner ends up as 7 and not -1.
    m.SetColumn(0, {9.0f, 8.0f, 7.0f});
    EXPECT_TRUE(Near(m, Matrix33{{9.0f, 2.0f, 3.0f, 8.0f, 5.0f, 6.0f, 7.0f, -2.0f, -3.0f}}, 0.0f));
    // Bytes are taken from the lowest up and multiplied by 16: 0x01, 0x02 and 0x0A give 16, 32 and
    // 160. The top byte, 0xFF, has no effect.
    m.SetColumnFromBytes(1, 0xFF0A0201u);
    EXPECT_TRUE(Near(m.GetColumn(v, 1), Vector3{16.0f, 32.0f, 160.0f}, 0.0f));
    m.Scale2D(2.0f, 3.0f);
    EXPECT_TRUE(Near(m.GetColumn(v, 1), Vector3{16.0f, 32.0f, 160.0f}, 0.0f));
}

TEST(MathMatrix33, TransposedMayBeWrittenOverItself) {
    const Matrix33 expected{{1.0f, 4.0f, 7.0f, 2.0f, 5.0f, 8.0f, 3.0f, 6.0f, 10.0f}};
    Matrix33 out;
    EXPECT_EQ(&kA.Transposed(out), &out);
    EXPECT_TRUE(Near(out, expected, 0.0f));
    Matrix33 m = kA;
    m.Transposed(m);
    EXPECT_TRUE(Near(m, expected, 0.0f));
}

// The input must be read in full before the output is written: with x already replaced by 5, the
// second component would be 20 - 5 + 12 = 27 instead of 11.
TEST(MathMatrix33, MulVectorMayBeWrittenOverItsVector) {
    Vector3 v{1.0f, -1.0f, 2.0f};
    Matrix33MulVector(v, kA, v);
    EXPECT_TRUE(Near(v, Vector3{5.0f, 11.0f, 19.0f}, 0.0f));
}

TEST(MathMatrix33, MultiplyMayBeWrittenOverEitherFactor) {
    // The first entry is row 0 of kA times column 0 of kB: 1 * 0.5 + 2 * 0 + 3 * -2 = -5.5.
    const Matrix33 expected{{-5.5f, 8.0f, 4.75f, -10.0f, 17.0f, 14.5f, -16.5f, 27.0f, 24.5f}};
    EXPECT_TRUE(Near(Product(kA, kB), expected, 0.0f));
    Matrix33 a = kA, b = kB;
    Matrix33Multiply(a, a, b);
    EXPECT_TRUE(Near(a, expected, 0.0f));
    a = kA;
    Matrix33Multiply(b, a, b);
    EXPECT_TRUE(Near(b, expected, 0.0f));
    // The factors are restored between calls because the preceding product has overwritten one of
    // them.
    a = kA;
    Matrix33Multiply(a, a, a);
    EXPECT_TRUE(Near(a, Product(kA, kA), 0.0f));
    a = kA;
    EXPECT_EQ(&Matrix33MultiplyInPlace(a, kB), &a);
    EXPECT_TRUE(Near(a, expected, 0.0f));
}

TEST(MathMatrix33, AssignCopies) {
    Matrix33 m = Identity();
    EXPECT_EQ(&m.Assign(kB), &m);
    EXPECT_TRUE(Near(m, kB, 0.0f));
}

// Replaces only column 0 of the identity, so the result need not be a rotation; a heading that
// follows these matrices can only come from column 0.
Matrix33 WithColumn0(float x, float y, float z) {
    Matrix33 m = Identity();
    m.SetColumn(0, {x, y, z});
    return m;
}

// The heading is the angle of column 0's x and y in turns, brought into [0, 1). For (-0.6, -0.8)
// it is half a turn plus about 0.1476.
TEST(MathMatrix33, AngleZIsTheHeadingOfColumn0) {
    const struct {
        Matrix33 m;
        float expected;
    } cases[] = {
        {Identity(), 0.0f},
        {AxisAngle(0, 0, 1, 0.75f), 0.75f},
        {WithColumn0(0.0f, -1.0f, 0.0f), 0.75f},
        {WithColumn0(-1.0f, 0.0f, 0.0f), 0.5f},
        {WithColumn0(0.0f, 1.0f, 0.0f), 0.25f},
        {WithColumn0(-0.6f, -0.8f, 0.0f), 0.5f + std::atan2(0.8f, 0.6f) / 6.2831855f},
        {WithColumn0(1.0f, -0.001f, 0.0f), 1.0f - 0.001f / 6.2831855f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Matrix33AngleZ(c.m), c.expected, 1e-6f) << c.expected;
    }
    // A heading a hair below a full turn rounds to 1 and wraps to 0.
    EXPECT_EQ(Matrix33AngleZ(WithColumn0(1.0f, -1e-9f, 0.0f)), 0.0f);
    EXPECT_LT(Matrix33AngleZ(WithColumn0(1.0f, -0.001f, 0.0f)), 1.0f);
}

TEST(MathMatrix33, AngleZRecoversEveryHeading) {
    for (int i = 0; i < 64; ++i) {
        const float angle = static_cast<float>(i) / 64.0f;
        const float result = Matrix33AngleZ(AxisAngle(0, 0, 1, angle));
        EXPECT_GE(result, 0.0f);
        EXPECT_LT(result, 1.0f);
        // Measures the difference around the circle, so a result just under 1 still counts as
        // close to heading 0.
        EXPECT_NEAR(std::remainder(result - angle, 1.0f), 0.0f, 1e-6f) << angle;
    }
}

} // namespace
