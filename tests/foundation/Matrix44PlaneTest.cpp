/*
 * Checks planes, the 4x4 matrices built from them, and colour adjustment. A plane holds a, b, c, d
 * with a * x + b * y + c * z + d = 0, so z = 2 is (0, 0, 1, -2) or any nonzero multiple of it.
 * Matrices are judged by where they send sample points, and several cases use a scaled plane to
 * show that the scale does not matter.
 */
#include <gtest/gtest.h>

#include "foundation/matrix44/Color.h"
#include "foundation/matrix44/Matrix44Builders.h"
#include "foundation/matrix44/Plane.h"
#include "tests/foundation/MathNear.h"

namespace {

Vector3 Transformed(const Vector3& v, const Matrix44& m) {
    Vector3 out;
    return Matrix44TransformPoint(out, v, m);
}

TEST(Matrix44Plane, FromPointsFollowsTheWindingAndPassesThroughThem) {
    Plane p;
    // The normal follows (second - first) x (third - first), here x cross y = z. Swapping the last
    // two points flips all four components.
    PlaneFromPoints(p, {0.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 2.0f}, {0.0f, 1.0f, 2.0f});
    EXPECT_TRUE(Near(p, Plane{0.0f, 0.0f, 1.0f, -2.0f}, 0.0f));
    PlaneFromPoints(p, {0.0f, 0.0f, 2.0f}, {0.0f, 1.0f, 2.0f}, {1.0f, 0.0f, 2.0f});
    EXPECT_TRUE(Near(p, Plane{0.0f, 0.0f, -1.0f, 2.0f}, 0.0f));
}

TEST(Matrix44Plane, IntersectLine) {
    const Plane p{0.0f, 0.0f, 2.0f, -4.0f}; // z = 2
    Vector3 hit{9.0f, 9.0f, 9.0f};
    EXPECT_EQ(PlaneIntersectLine(hit, p, {1.0f, 1.0f, 0.0f}, {3.0f, 1.0f, 4.0f}), &hit);
    // z runs from 0 to 4, so the plane is met halfway along the segment.
    EXPECT_TRUE(Near(hit, Vector3{2.0f, 1.0f, 2.0f}, 1e-6f));
    // Beyond the two points the line still meets the plane.
    EXPECT_NE(PlaneIntersectLine(hit, p, {0.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 3.0f}), nullptr);
    EXPECT_TRUE(Near(hit, Vector3{0.0f, 0.0f, 2.0f}, 1e-6f));

    // With a parallel line, or two equal points that define no line, the result is null and the
    // output keeps its old contents.
    Vector3 untouched{9.0f, 9.0f, 9.0f};
    EXPECT_EQ(PlaneIntersectLine(untouched, p, {0.0f, 0.0f, 1.0f}, {5.0f, 3.0f, 1.0f}), nullptr);
    EXPECT_EQ(PlaneIntersectLine(untouched, p, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}), nullptr);
    EXPECT_TRUE(Near(untouched, Vector3{9.0f, 9.0f, 9.0f}, 0.0f));
}

TEST(Matrix44Plane, TransformCarriesThePlaneWithTheMatrix) {
    const Plane p{0.0f, 0.0f, 2.0f, -4.0f}; // z = 2, normal not of unit length
    Matrix44 m;
    Plane out;
    Matrix44AffineTransform(m, 1.0f, nullptr, nullptr, nullptr);
    // With scale 1 and null for the rest the matrix changes nothing, so the halved components show
    // that the result is normalised.
    EXPECT_TRUE(Near(PlaneTransform(out, p, m), Plane{0.0f, 0.0f, 1.0f, -2.0f}, 1e-6f));

    const Vector3 up{0.0f, 0.0f, 3.0f};
    Matrix44AffineTransform(m, 1.0f, nullptr, nullptr, &up);
    // Moving up by 3 takes z = 2 to z = 5, so d becomes -5 while the normal stays.
    EXPECT_TRUE(Near(PlaneTransform(out, p, m), Plane{0.0f, 0.0f, 1.0f, -5.0f}, 1e-6f));

    // A quarter turn about x takes the plane z = 2 to y = -2.
    Matrix44RotationX(m, 1.5707964f);
    Plane same = p;
    PlaneTransform(same, same, m);
    EXPECT_TRUE(Near(same, Plane{0.0f, -1.0f, 0.0f, -2.0f}, 1e-6f));
}

TEST(Matrix44Plane, ReflectMirrorsPointsInThePlane) {
    Matrix44 m;
    // Both planes are z = 2, the second scaled by 2, and must mirror alike: height 5 goes to -1,
    // and a point on the plane stays put.
    for (const Plane& p : {Plane{0.0f, 0.0f, 1.0f, -2.0f}, Plane{0.0f, 0.0f, 2.0f, -4.0f}}) {
        Matrix44Reflect(m, p);
        EXPECT_TRUE(Near(Transformed({1.0f, -1.0f, 5.0f}, m), Vector3{1.0f, -1.0f, -1.0f}, 1e-6f));
        EXPECT_TRUE(Near(Transformed({3.0f, 4.0f, 2.0f}, m), Vector3{3.0f, 4.0f, 2.0f}, 1e-6f));
    }
    // An oblique plane through (1, 1, 0) with normal (1, 1, 0) / sqrt(2).
    Matrix44Reflect(m, {1.0f, 1.0f, 0.0f, -2.0f});
    // The point lies sqrt(2) from the plane x + y = 2 and moves twice that along the normal, to
    // (2, 2, 7).
    EXPECT_TRUE(Near(Transformed({0.0f, 0.0f, 7.0f}, m), Vector3{2.0f, 2.0f, 7.0f}, 1e-6f));
}

TEST(Matrix44Plane, ShadowProjectsAwayFromTheLight) {
    Matrix44 m;
    const Plane ground{0.0f, 0.0f, 1.0f, 0.0f};
    // With w = 1 the light is a position: the ray from height 10 through (1, 0, 5) reaches the
    // ground at twice the offset, x = 2.
    Matrix44Shadow(m, {0.0f, 0.0f, 10.0f, 1.0f}, ground);
    EXPECT_TRUE(Near(Transformed({1.0f, 0.0f, 5.0f}, m), Vector3{2.0f, 0.0f, 0.0f}, 1e-6f));
    // With w = 0 it is a direction, here straight overhead, so x and y are kept.
    Matrix44Shadow(m, {0.0f, 0.0f, 1.0f, 0.0f}, ground);
    EXPECT_TRUE(Near(Transformed({3.0f, -2.0f, 5.0f}, m), Vector3{3.0f, -2.0f, 0.0f}, 1e-6f));
    // A raised plane, given with any scale, shadows onto itself.
    Matrix44Shadow(m, {0.0f, 0.0f, 10.0f, 1.0f}, {0.0f, 0.0f, 3.0f, -3.0f});
    // The plane is z = 1. The ray drops 4.5 to the point and 9 to the plane, which doubles x to 2.
    EXPECT_TRUE(Near(Transformed({1.0f, 0.0f, 5.5f}, m), Vector3{2.0f, 0.0f, 1.0f}, 1e-5f));
}

TEST(Matrix44Color, SaturationAndContrastKeepAlpha) {
    const Color colour{0.8f, 0.4f, 0.2f, 0.3f};
    // The weights add up to 1, so a grey colour keeps its value. Saturation moves each channel
    // along grey + s * (channel - grey), which for s = 2 is 2 * channel - grey.
    const float grey = 0.2125f * 0.8f + 0.7154f * 0.4f + 0.0721f * 0.2f;
    Color out;
    EXPECT_TRUE(Near(ColorAdjustSaturation(out, colour, 0.0f), Color{grey, grey, grey, 0.3f}, 1e-6f));
    EXPECT_TRUE(Near(ColorAdjustSaturation(out, colour, 1.0f), colour, 1e-6f));
    EXPECT_TRUE(Near(ColorAdjustSaturation(out, colour, 2.0f),
                     Color{2.0f * 0.8f - grey, 2.0f * 0.4f - grey, 2.0f * 0.2f - grey, 0.3f}, 1e-6f));
    EXPECT_TRUE(Near(ColorAdjustContrast(out, colour, 0.0f), Color{0.5f, 0.5f, 0.5f, 0.3f}, 0.0f));
    Color same = colour;
    // Contrast scales the distance from 0.5 and does not clamp: 0.8 becomes 1.1 and 0.2 becomes
    // -0.1.
    EXPECT_TRUE(Near(ColorAdjustContrast(same, same, 2.0f), Color{1.1f, 0.3f, -0.1f, 0.3f}, 1e-6f));
}

} // namespace
