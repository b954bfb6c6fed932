/*
 * Checks the matrix builders, products, inverses and point transforms by pushing known points
 * through them and comparing with results worked out by hand. Vectors are rows multiplied from the
 * left, so in a product the left factor acts first, and the translation sits in m[12] to m[14].
 * The two small wrappers return by value, which lets calls be nested without sharing an output.
 * Exact comparisons, with tolerance 0, mark the places where a value must pass through untouched
 * or where writing over an input must not change the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/matrix44/Matrix44.h"
#include "foundation/matrix44/Matrix44Builders.h"
#include "foundation/matrix44/QuatRadians.h"
#include "tests/foundation/MathNear.h"

namespace {

const Matrix44 kIdentity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// Product(rotation, scaled) rotates a point first and applies the other matrix second; swapping
// the arguments changes the result.
Matrix44 Product(const Matrix44& a, const Matrix44& b) {
    Matrix44 m;
    Matrix44Multiply(m, a, b);
    return m;
}

Vector3 Transformed(const Vector3& v, const Matrix44& m) {
    Vector3 out;
    return Matrix44TransformPoint(out, v, m);
}

// A general matrix: rotation, scale, translation and a projective column.
Matrix44 General() {
    Matrix44 rotation, scaled = kIdentity;
    Matrix44RotationAxis(rotation, {1.0f, 2.0f, -0.5f}, 0.7f);
    scaled.m[0] = 2.0f;
    scaled.m[5] = 0.5f;
    scaled.m[10] = 3.0f;
    // m[3] and m[7] make w depend on x and y, so an inverse or product that assumed an affine
    // matrix would fail on this one.
    scaled.m[3] = 0.1f;
    scaled.m[7] = -0.2f;
    scaled.m[12] = 4.0f;
    scaled.m[13] = -1.0f;
    scaled.m[14] = 2.5f;
    scaled.m[15] = 1.5f;
    return Product(rotation, scaled);
}

TEST(Matrix44, TransformPointDividesByWOnlyAwayFromOne) {
    Matrix44 m = kIdentity;
    m.m[12] = 1.0f;
    m.m[13] = 2.0f;
    m.m[14] = 3.0f;
    // The point (2, 4, 6) plus the translation (1, 2, 3) is (3, 6, 9), and w equals m[15] because
    // the projective column is otherwise zero. With w = 2 this halves to (1.5, 3, 4.5). With w =
    // 1.000005 the exact comparison requires that no division takes place.
    const struct {
        const char* name;
        float m15;
        Vector3 expected;
    } cases[] = {
        {"affine", 1.0f, {3.0f, 6.0f, 9.0f}},
        {"w within the tolerance", 1.000005f, {3.0f, 6.0f, 9.0f}},
        {"w = 2", 2.0f, {1.5f, 3.0f, 4.5f}},
        {"w = 0.5", 0.5f, {6.0f, 12.0f, 18.0f}},
    };
    for (const auto& c : cases) {
        m.m[15] = c.m15;
        Vector3 v{2.0f, 4.0f, 6.0f};
        // Input and output are the same vector, so its components must be read before x is
        // overwritten. The address check confirms that the output itself is returned, not a copy.
        EXPECT_EQ(&Matrix44TransformPoint(v, v, m), &v);
        EXPECT_TRUE(Near(v, c.expected, 0.0f)) << c.name;
        Vector2 flat;
        Matrix44ProjectPoint2D(flat, {2.0f, 4.0f, 6.0f}, m);
        EXPECT_TRUE(Near(flat, Vector2{c.expected.x, c.expected.y}, 0.0f)) << c.name;
    }
    // A w of zero is still divided by: x becomes (1 + 1) / 0, which is infinite, so callers have
    // to expect non-finite results.
    m.m[15] = 0.0f;
    const Vector3 atInfinity = Transformed({1.0f, 0.0f, 0.0f}, m);
    EXPECT_FALSE(std::isfinite(atInfinity.x));
}

TEST(Matrix44, TransformNormalIgnoresTheTranslation) {
    Matrix44 m;
    Matrix44RotationZ(m, 1.5707964f);
    // Neither entry may show in the result: a translation would add 5 to x, and a division by w
    // would halve the normal.
    m.m[12] = 5.0f;
    m.m[15] = 2.0f;
    Vector3 v{1.0f, 0.0f, 0.0f};
    Vector3TransformNormal(v, v, m);
    EXPECT_TRUE(Near(v, Vector3{0.0f, 1.0f, 0.0f}, 1e-6f));
}

TEST(Matrix44, PerspectiveMapsTheNearPlaneToDepthZero) {
    // width and height 4 at near 2: x and y scale 1; points on the near plane have w = 2.
    Matrix44 right, left;
    Matrix44PerspectiveRightHanded(right, 4.0f, 4.0f, 2.0f, 10.0f);
    Matrix44PerspectiveLeftHanded(left, 4.0f, 4.0f, 2.0f, 10.0f);
    EXPECT_TRUE(Near(Transformed({1.0f, 0.5f, -2.0f}, right), Vector3{0.5f, 0.25f, 0.0f}, 1e-6f));
    EXPECT_TRUE(Near(Transformed({1.0f, 0.5f, 2.0f}, left), Vector3{0.5f, 0.25f, 0.0f}, 1e-6f));
    // On the far plane w is 10, so x = 5 lands at 5 / 10 = 0.5 while the depth reaches 1.
    EXPECT_TRUE(Near(Transformed({5.0f, 5.0f, -10.0f}, right), Vector3{0.5f, 0.5f, 1.0f}, 1e-6f));
    EXPECT_TRUE(Near(Transformed({5.0f, 5.0f, 10.0f}, left), Vector3{0.5f, 0.5f, 1.0f}, 1e-6f));
    // This entry copies z into w, negated for right-handed views, so w is positive in front of the
    // viewer either way. With m[15] zero, w is the distance alone.
    EXPECT_EQ(right.m[11], -1.0f);
    EXPECT_EQ(left.m[11], 1.0f);
    EXPECT_EQ(right.m[15], 0.0f);

    // A field of view of a quarter turn gives a y scale of 1; x is scaled by the aspect factor.
    Matrix44 fov;
    // The aspect argument multiplies the y scale, so 0.75 is height over width. Passing width over
    // height would stretch x instead of shrinking it.
    Matrix44PerspectiveFovRightHanded(fov, 1.5707964f, 0.75f, 2.0f, 10.0f);
    // The earlier matrix can be reused because a height of 4 at distance 2 is also a quarter turn:
    // 2 * atan(2 / 2). Only the x scale differs.
    Matrix44 expected = right;
    expected.m[0] = 0.75f;
    EXPECT_TRUE(Near(fov, expected, 1e-6f));
    Matrix44PerspectiveFovLeftHanded(fov, 1.5707964f, 0.75f, 2.0f, 10.0f);
    expected = left;
    expected.m[0] = 0.75f;
    EXPECT_TRUE(Near(fov, expected, 1e-6f));
}

TEST(Matrix44, OffCenterBuildersMapTheVolumeCornersToTheUnitRange) {
    const float l = -1.0f, r = 3.0f, b = -0.5f, t = 1.5f, n = 1.0f, f = 5.0f;
    Matrix44 m;
    Matrix44PerspectiveOffCenterRightHanded(m, l, r, b, t, n, f);
    EXPECT_TRUE(Near(Transformed({r, t, -n}, m), Vector3{1.0f, 1.0f, 0.0f}, 1e-6f));
    // Edges of a perspective volume spread in proportion to distance, so the far corner is the
    // near one times f / n = 5, here (-5, -2.5).
    EXPECT_TRUE(Near(Transformed({l * 5.0f, b * 5.0f, -f}, m), Vector3{-1.0f, -1.0f, 1.0f}, 1e-6f));
    Matrix44PerspectiveOffCenterLeftHanded(m, l, r, b, t, n, f);
    EXPECT_TRUE(Near(Transformed({r, t, n}, m), Vector3{1.0f, 1.0f, 0.0f}, 1e-6f));
    EXPECT_TRUE(Near(Transformed({l * 5.0f, b * 5.0f, f}, m), Vector3{-1.0f, -1.0f, 1.0f}, 1e-6f));

    // Orthographic edges run parallel, so the far corner keeps the x and y of the near plane, with
    // no factor of 5.
    Matrix44OrthoOffCenterRightHanded(m, l, r, b, t, n, f);
    EXPECT_TRUE(Near(Transformed({r, t, -n}, m), Vector3{1.0f, 1.0f, 0.0f}, 1e-6f));
    EXPECT_TRUE(Near(Transformed({l, b, -f}, m), Vector3{-1.0f, -1.0f, 1.0f}, 1e-6f));
    Matrix44OrthoOffCenterLeftHanded(m, l, r, b, t, n, f);
    EXPECT_TRUE(Near(Transformed({r, t, n}, m), Vector3{1.0f, 1.0f, 0.0f}, 1e-6f));
    EXPECT_TRUE(Near(Transformed({l, b, f}, m), Vector3{-1.0f, -1.0f, 1.0f}, 1e-6f));

    // Width 4 and height 2 are centred on the axis, so the edges lie at x = 2 and y = 1 on either
    // side.
    Matrix44OrthoRightHanded(m, 4.0f, 2.0f, n, f);
    EXPECT_TRUE(Near(Transformed({2.0f, -1.0f, -f}, m), Vector3{1.0f, -1.0f, 1.0f}, 1e-6f));
    Matrix44OrthoLeftHanded(m, 4.0f, 2.0f, n, f);
    EXPECT_TRUE(Near(Transformed({-2.0f, 1.0f, n}, m), Vector3{-1.0f, 1.0f, 0.0f}, 1e-6f));
}

TEST(Matrix44, LookAtPutsTheEyeAtTheOrigin) {
    // The target is 4 units from the eye along negative z, which makes the expected depths -4 for
    // right-handed and 4 for left-handed views.
    const Vector3 eye{1.0f, 2.0f, 3.0f}, at{1.0f, 2.0f, -1.0f}, up{0.0f, 1.0f, 0.0f};
    Matrix44 right, left;
    Matrix44LookAtRightHanded(right, eye, at, up);
    Matrix44LookAtLeftHanded(left, eye, at, up);
    EXPECT_TRUE(Near(Transformed(eye, right), Vector3{0.0f, 0.0f, 0.0f}, 1e-6f));
    EXPECT_TRUE(Near(Transformed(at, right), Vector3{0.0f, 0.0f, -4.0f}, 1e-6f));
    EXPECT_TRUE(Near(Transformed(at, left), Vector3{0.0f, 0.0f, 4.0f}, 1e-6f));
    EXPECT_TRUE(Near(Transformed({1.0f, 5.0f, 3.0f}, right), Vector3{0.0f, 3.0f, 0.0f}, 1e-6f));
    EXPECT_TRUE(Near(Transformed({2.0f, 2.0f, 3.0f}, right), Vector3{1.0f, 0.0f, 0.0f}, 1e-6f));
    // Both views look along world -z with y up. The left-handed one has its z axis pointing
    // forward, so its x axis, up cross forward, is world -x and the sign flips.
    EXPECT_TRUE(Near(Transformed({2.0f, 2.0f, 3.0f}, left), Vector3{-1.0f, 0.0f, 0.0f}, 1e-6f));
}

TEST(Matrix44, DeterminantAndInverse) {
    Matrix44 diagonal = kIdentity;
    diagonal.m[0] = 2.0f;
    diagonal.m[5] = 3.0f;
    diagonal.m[10] = 4.0f;
    diagonal.m[15] = 5.0f;
    EXPECT_EQ(Matrix44Determinant(diagonal), 120.0f);
    Matrix44 swapped = kIdentity;
    // Exchanging rows 0 and 1 of the identity turns its determinant from 1 to -1, which catches
    // sign errors in the expansion.
    swapped.m[0] = swapped.m[5] = 0.0f;
    swapped.m[1] = swapped.m[4] = 1.0f;
    EXPECT_EQ(Matrix44Determinant(swapped), -1.0f);

    const Matrix44 m = General();
    // The determinant of a product is the product of the determinants, and 120 is that of the
    // diagonal matrix. The tolerance is relative because the value scales with the matrix.
    const float expected = Matrix44Determinant(m) * 120.0f;
    EXPECT_NEAR(Matrix44Determinant(Product(m, diagonal)), expected, 1e-5f * std::fabs(expected));

    Matrix44 inverse;
    float det = 0.0f;
    EXPECT_EQ(Matrix44Inverse(inverse, &det, m), &inverse);
    EXPECT_FLOAT_EQ(det, Matrix44Determinant(m));
    EXPECT_TRUE(Near(Product(inverse, m), kIdentity, 1e-5f));
    EXPECT_TRUE(Near(Product(m, inverse), kIdentity, 1e-5f));

    // Inverting in place must match the separate result exactly, so no entry may be read after it
    // is overwritten. The determinant pointer is optional.
    Matrix44 same = m;
    EXPECT_EQ(Matrix44Inverse(same, nullptr, same), &same);
    EXPECT_TRUE(Near(same, inverse, 0.0f));
}

// Row 2 twice row 0 (exact in floats), the zero matrix, and a determinant whose reciprocal overflows.
TEST(Matrix44, InverseWithoutAFiniteReciprocalLeavesTheOutputAlone) {
    const Matrix44 singular{{1, 2, 3, 4, 5, 6, 7, 8, 2, 4, 6, 8, 1, 0, 2, 1}};
    // The determinant is 1e-40, which a float can still hold as a denormal, but its reciprocal
    // 1e40 exceeds the largest float, about 3.4e38.
    Matrix44 tiny = kIdentity;
    tiny.m[0] = tiny.m[5] = 1e-20f;
    const Matrix44 marker = General();
    for (const Matrix44& m : {singular, Matrix44{}, tiny}) {
        Matrix44 out = marker;
        // The starting 7 shows that the determinant is stored even when the inversion fails; the
        // null return is what signals the failure.
        float det = 7.0f;
        EXPECT_EQ(Matrix44Inverse(out, &det, m), nullptr);
        EXPECT_EQ(det, Matrix44Determinant(m));
        EXPECT_TRUE(Near(out, marker, 0.0f));
    }
    EXPECT_EQ(Matrix44Determinant(singular), 0.0f);
    // A test for a zero determinant alone would let this matrix through, so the reciprocal itself
    // has to be checked.
    EXPECT_GT(Matrix44Determinant(tiny), 0.0f);
}

TEST(Matrix44, MultiplyMayBeWrittenOverItsFactors) {
    const Matrix44 a = General();
    Matrix44 b;
    Matrix44RotationY(b, 0.4f);
    // Reference products are taken with separate outputs before the left factor, the right factor
    // and then both are overwritten below.
    const Matrix44 ab = Product(a, b), aa = Product(a, a);
    Matrix44 m = a;
    Matrix44Multiply(m, m, b);
    EXPECT_TRUE(Near(m, ab, 0.0f));
    m = b;
    Matrix44Multiply(m, a, m);
    EXPECT_TRUE(Near(m, ab, 0.0f));
    m = a;
    Matrix44Multiply(m, m, m);
    EXPECT_TRUE(Near(m, aa, 0.0f));
}

TEST(Matrix44, RotationBuildersAgree) {
    const float angle = 0.8f;
    Matrix44 single, axis, fromQuaternion;
    Quaternion q;
    const struct {
        Vector3 axis;
        Matrix44& (*build)(Matrix44&, float);
    } cases[] = {
        {{1.0f, 0.0f, 0.0f}, Matrix44RotationX},
        {{0.0f, 2.0f, 0.0f}, Matrix44RotationY},
        {{0.0f, 0.0f, -3.0f}, Matrix44RotationZ},
    };
    for (const auto& c : cases) {
        // Each axis has one non-zero component, so the sum gives its direction. Turning by 0.8
        // about (0, 0, -3) equals turning by -0.8 about z, and the lengths 2 and 3 must not
        // matter.
        const float sign = c.axis.x + c.axis.y + c.axis.z > 0.0f ? 1.0f : -1.0f;
        c.build(single, sign * angle);
        EXPECT_TRUE(Near(Matrix44RotationAxis(axis, c.axis, angle), single, 1e-6f));
        QuatFromAxisAngle(q, c.axis, angle);
        EXPECT_TRUE(Near(Matrix44FromQuaternion(fromQuaternion, q), single, 1e-6f));
    }

    // A quarter turn about z takes x to y in the row-vector convention.
    Matrix44RotationZ(single, 1.5707964f);
    EXPECT_TRUE(Near(Transformed({1.0f, 0.0f, 0.0f}, single), Vector3{0.0f, 1.0f, 0.0f}, 1e-6f));

    // An oblique axis exercises the mixed terms such as x * y, which are zero for the three
    // coordinate axes.
    const Vector3 oblique{0.3f, -1.0f, 0.6f};
    Matrix44RotationAxis(axis, oblique, -2.1f);
    QuatFromAxisAngle(q, oblique, -2.1f);
    EXPECT_TRUE(Near(Matrix44FromQuaternion(fromQuaternion, q), axis, 1e-6f));
}

TEST(Matrix44, YawPitchRollAppliesRollThenPitchThenYaw) {
    const float yaw = 0.5f, pitch = -0.3f, roll = 1.1f;
    Matrix44 m, rx, ry, rz;
    Matrix44RotationX(rx, pitch);
    Matrix44RotationY(ry, yaw);
    Matrix44RotationZ(rz, roll);
    EXPECT_TRUE(Near(Matrix44FromYawPitchRoll(m, yaw, pitch, roll), Product(Product(rz, rx), ry), 1e-6f));
    EXPECT_TRUE(Near(Matrix44FromYawPitchRoll(m, yaw, 0.0f, 0.0f), ry, 1e-6f));
}

TEST(Matrix44, AffineTransformScalesRotatesAboutTheCentreThenMoves) {
    const Vector3 centre{1.0f, 2.0f, 0.0f}, translation{0.0f, 0.0f, 5.0f};
    Quaternion quarterZ;
    QuatFromAxisAngle(quarterZ, {0.0f, 0.0f, 1.0f}, 1.5707964f);
    Matrix44 m;
    const Vector3 p{1.5f, 1.0f, 1.0f};
    // Scaled by 2: (3, 2, 2); about the centre (1, 2, 0) the offset (2, 0, 2) turns to (0, 2, 2).
    Matrix44AffineTransform(m, 2.0f, &centre, &quarterZ, &translation);
    EXPECT_TRUE(Near(Transformed(p, m), Vector3{1.0f, 4.0f, 7.0f}, 1e-5f));
    // Without a centre the scaled point (3, 2, 2) turns about the origin, giving (-2, 3, 2).
    Matrix44AffineTransform(m, 2.0f, nullptr, &quarterZ, nullptr);
    EXPECT_TRUE(Near(Transformed(p, m), Vector3{-2.0f, 3.0f, 2.0f}, 1e-5f));
    // Without a rotation the centre cancels out: (3, 2, 2) only moves by 5 in z.
    Matrix44AffineTransform(m, 2.0f, &centre, nullptr, &translation);
    EXPECT_TRUE(Near(Transformed(p, m), Vector3{3.0f, 2.0f, 7.0f}, 0.0f));
}

TEST(Matrix44, QuaternionOfAMatrixRoundTrips) {
    // Small angles take the trace branch; half turns about each axis take the branch of that axis.
    const struct {
        Vector3 axis;
        float angle;
    } cases[] = {
        {{0.2f, 0.5f, -1.0f}, 0.9f}, {{1.0f, 0.1f, 0.1f}, 3.1f}, {{0.1f, 1.0f, -0.1f}, 3.0f},
        {{0.1f, -0.1f, 1.0f}, 3.1f}, {{0.0f, 0.0f, 1.0f}, 0.0f}, {{1.0f, 0.0f, 0.0f}, 3.1415927f},
    };
    // For a half turn w is close to 0 (about 0.02 at angle 3.1), so it makes a poor divisor; the
    // largest diagonal entry gives a stable one.
    for (const auto& c : cases) {
        Quaternion q, back;
        Matrix44 m;
        QuatFromAxisAngle(q, c.axis, c.angle);
        QuatFromMatrix44(back, Matrix44FromQuaternion(m, q));
        // q and -q describe the same rotation, and the conversion may return either, so the sign
        // is aligned before comparing components.
        if (QuaternionDot(q, back) < 0.0f) {
            QuaternionNegate(back, back);
        }
        EXPECT_TRUE(Near(back, q, 1e-5f)) << c.angle;
    }
}

} // namespace
