/*
 * Checks interpolation, normalisation and component helpers for vectors of two, three and four
 * components against small hand-computed cases. Several calls pass the same vector as input and
 * output, because the helpers must read what they need before writing. Tolerance 0 is used where
 * the arithmetic is expected to be exact, such as the ends of a curve. The order of source and
 * destination is not uniform across the helpers, so check it before adding a call.
 */
#include <gtest/gtest.h>

#include "foundation/matrix44/Vector4.h"
#include "tests/foundation/MathNear.h"

namespace {

TEST(Matrix44Vector, HermiteRunsFromP0ToP1WithTheGivenTangents) {
    // Worked for x at s = 0.5: 0 + 0.125 * 4 + 0.5 * 2 + 0.125 * 8 = 2.5. The last term is
    // positive because the end tangent is -8 and its weight is negative.
    const Vector3 p0{0.0f, 1.0f, 2.0f}, t0{4.0f, 0.0f, -4.0f}, p1{2.0f, 3.0f, -2.0f}, t1{-8.0f, 8.0f, 0.0f};
    Vector3 out;
    EXPECT_TRUE(Near(Vector3Hermite(out, p0, t0, p1, t1, 0.0f), p0, 0.0f));
    EXPECT_TRUE(Near(Vector3Hermite(out, p0, t0, p1, t1, 1.0f), p1, 0.0f));
    // s = 0.5: 0.5 p0 + 0.125 t0 + 0.5 p1 - 0.125 t1.
    EXPECT_TRUE(Near(Vector3Hermite(out, p0, t0, p1, t1, 0.5f), Vector3{2.5f, 1.0f, -0.5f}, 1e-6f));

    Vector2 flat{1.0f, 2.0f};
    // The start point is also the output. With zero tangents the middle of the curve is the plain
    // midpoint, (1 + 3) / 2 and (2 + 6) / 2.
    Vector2Hermite(flat, flat, {0.0f, 0.0f}, {3.0f, 6.0f}, {0.0f, 0.0f}, 0.5f);
    EXPECT_TRUE(Near(flat, Vector2{2.0f, 4.0f}, 1e-6f));
    Vector4 four{1.0f, 0.0f, 0.0f, 1.0f};
    // Both ends have x = 1, so the bulge to 2 comes from the start tangent alone: 0.125 * 8 = 1.
    Vector4Hermite(four, four, {8.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
                   0.5f);
    EXPECT_TRUE(Near(four, Vector4{2.0f, 0.0f, 0.0f, 1.0f}, 1e-6f));
}

TEST(Matrix44Vector, BarycentricWeightsTheCorners) {
    const Vector3 a{1.0f, 0.0f, 0.0f}, b{0.0f, 2.0f, 0.0f}, c{0.0f, 0.0f, 4.0f};
    Vector3 out;
    // The two weights belong to the second and third corner; the first gets the remainder, 1 - f -
    // g, and so the whole weight here.
    EXPECT_TRUE(Near(Vector3Barycentric(out, a, b, c, 0.0f, 0.0f), a, 0.0f));
    EXPECT_TRUE(Near(Vector3Barycentric(out, a, b, c, 1.0f, 0.0f), b, 0.0f));
    EXPECT_TRUE(Near(Vector3Barycentric(out, a, b, c, 0.0f, 1.0f), c, 0.0f));
    EXPECT_TRUE(Near(Vector3Barycentric(out, a, b, c, 0.25f, 0.5f), Vector3{0.25f, 0.5f, 2.0f}, 1e-6f));
    Vector2 flat;
    EXPECT_TRUE(Near(Vector2Barycentric(flat, {0.0f, 0.0f}, {4.0f, 0.0f}, {0.0f, 4.0f}, 0.25f, 0.5f),
                     Vector2{1.0f, 2.0f}, 0.0f));
    Vector4 four{1.0f, 1.0f, 1.0f, 1.0f};
    // The weights are 0.25, 0.5 and 0.25, so x is 0.25 + 1.5 + 0.25 = 2 and w is 0.25 + 0.5 + 1.25
    // = 2.
    Vector4Barycentric(four, four, {3.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 5.0f}, 0.5f, 0.25f);
    EXPECT_TRUE(Near(four, Vector4{2.0f, 1.0f, 1.0f, 2.0f}, 0.0f));
}

TEST(Matrix44Vector, ScalarAndComponentHelpers) {
    Vector3 v{2.0f, -4.0f, 8.0f};
    Vector3Lerp(v, v, {4.0f, 0.0f, 0.0f}, 0.25f);
    EXPECT_TRUE(Near(v, Vector3{2.5f, -3.0f, 6.0f}, 0.0f));
    Vector3DivScalar(v, v, 0.5f);
    EXPECT_TRUE(Near(v, Vector3{5.0f, -6.0f, 12.0f}, 0.0f));
    Vector3 a{1.0f, 0.0f, 0.0f};
    // The output is also the left operand; writing a component before the others are computed
    // would spoil the result.
    Vector3CrossNoResult(a, a, {0.0f, 1.0f, 0.0f});
    EXPECT_TRUE(Near(a, Vector3{0.0f, 0.0f, 1.0f}, 0.0f));

    Vector4 w{1.0f, -2.0f, 3.0f, 4.0f}, out;
    // These two take the source first and the destination second, the reverse of the Vector3
    // helpers above.
    EXPECT_TRUE(Near(Vector4DivScalar(w, out, 4.0f), Vector4{0.25f, -0.5f, 0.75f, 1.0f}, 0.0f));
    EXPECT_TRUE(Near(Vector4Negate(w, out), Vector4{-1.0f, 2.0f, -3.0f, -4.0f}, 0.0f));
    EXPECT_EQ(Vector4LengthSquared(w), 30.0f);
    EXPECT_EQ(Vector4Dot(w, out), -30.0f);
    EXPECT_EQ(&Vector4DivScalarInPlace(w, 2.0f), &w);
    EXPECT_TRUE(Near(w, Vector4{0.5f, -1.0f, 1.5f, 2.0f}, 0.0f));
}

TEST(Matrix44Vector, NormalizeSafeCopiesUnitVectorsAndZeroesTinyOnes) {
    // Two thresholds are tested from both sides. A length of 1.000004 is returned as it stands,
    // while 1.00001 is divided down to 1. A component of 9e-6 squares to 8.1e-11 and becomes zero,
    // while 2e-5 squares to 4e-10 and is normalised.
    const struct {
        const char* name;
        Vector3 v, expected;
    } cases[] = {
        {"ordinary", {3.0f, 0.0f, -4.0f}, {0.6f, 0.0f, -0.8f}},
        {"within 1e-5 of unit length", {1.000004f, 0.0f, 0.0f}, {1.000004f, 0.0f, 0.0f}},
        {"just outside the tolerance", {1.00001f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {"squared length below 1e-10", {0.0f, 9e-6f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {"squared length above 1e-10", {0.0f, 2e-5f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {"zero", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        Vector3 out;
        EXPECT_TRUE(Near(Vector3NormalizeSafe(out, c.v), c.expected, 1e-7f)) << c.name;
        Vector3 same = c.v;
        EXPECT_TRUE(Near(Vector3NormalizeSafe(same, same), c.expected, 1e-7f)) << c.name;
    }
    Vector2 flat;
    EXPECT_TRUE(Near(Vector2NormalizeSafe(flat, {0.0f, -5.0f}), Vector2{0.0f, -1.0f}, 0.0f));
    EXPECT_TRUE(Near(Vector2NormalizeSafe(flat, {1e-6f, 0.0f}), Vector2{0.0f, 0.0f}, 0.0f));
    Vector4 four;
    EXPECT_TRUE(
        Near(Vector4NormalizeSafe(four, {1.0f, 1.0f, 1.0f, 1.0f}), Vector4{0.5f, 0.5f, 0.5f, 0.5f}, 0.0f));
    EXPECT_TRUE(Near(Vector4NormalizeSafe(four, {0.0f, 0.0f, 0.0f, 1e-6f}), Vector4{}, 0.0f));
}

TEST(Matrix44Vector, CrossOfThreeIsOrthogonalToEach) {
    const Vector4 a{1.0f, 2.0f, -1.0f, 0.5f}, b{0.0f, 1.0f, 3.0f, -2.0f}, c{2.0f, -1.0f, 0.0f, 1.0f};
    Vector4 out;
    Vector4Cross(out, a, b, c);
    EXPECT_NEAR(Vector4Dot(out, a), 0.0f, 1e-5f);
    EXPECT_NEAR(Vector4Dot(out, b), 0.0f, 1e-5f);
    EXPECT_NEAR(Vector4Dot(out, c), 0.0f, 1e-5f);
    // A zero vector would pass the three orthogonality checks, so the length is checked as well.
    EXPECT_GT(Vector4LengthSquared(out), 1.0f);

    // Of three axes it is the fourth axis, with the sign of the determinant expansion.
    Vector4 e1{1.0f, 0.0f, 0.0f, 0.0f};
    // The first operand is overwritten, so its components must be read before the output is
    // stored.
    Vector4Cross(e1, e1, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f});
    EXPECT_TRUE(Near(e1, Vector4{0.0f, 0.0f, 0.0f, -1.0f}, 0.0f));
}

} // namespace
