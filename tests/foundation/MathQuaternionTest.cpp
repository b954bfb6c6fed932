/*
 * Checks quaternion arithmetic, its agreement with rotation matrices, and interpolation.
 * Components are stored x, y, z, w with the real part last, and rotation angles are in turns.
 * Since q and -q stand for the same rotation, interpolation has to choose a sign for its end
 * point, and several cases here pin that choice. Expected rotations are mostly built from an axis
 * and an angle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/math/Matrix33.h"
#include "foundation/math/Quaternion.h"
#include "tests/foundation/MathNear.h"

namespace {

const Quaternion kIdentity{0.0f, 0.0f, 0.0f, 1.0f};
const float kHalfRoot2 = std::sqrt(0.5f);

// Unit quaternion of a rotation by angle turns about a unit axis.
Quaternion AboutAxis(float x, float y, float z, AngleTurns angle) {
    // Half the angle, in radians: a quarter turn gives pi / 4, so sine and cosine are both about
    // 0.7071.
    const float h = angle * kTurnsToRadians / 2.0f;
    const float s = std::sin(h);
    return {x * s, y * s, z * s, std::cos(h)};
}

TEST(MathQuaternion, ComponentOperations) {
    const Quaternion a{1.0f, -2.0f, 3.0f, 0.5f};
    const Quaternion b{0.5f, 1.0f, -1.0f, 2.0f};
    Quaternion q;
    EXPECT_TRUE(Near(QuaternionAdd(q, a, b), Quaternion{1.5f, -1.0f, 2.0f, 2.5f}, 0.0f));
    EXPECT_TRUE(Near(QuaternionSubtract(q, a, b), Quaternion{0.5f, -3.0f, 4.0f, -1.5f}, 0.0f));
    EXPECT_TRUE(Near(QuaternionNegate(q, a), Quaternion{-1.0f, 2.0f, -3.0f, -0.5f}, 0.0f));
    // The conjugate flips only x, y and z and keeps w, while the negation above flips all four.
    EXPECT_TRUE(Near(QuaternionConjugate(q, a), Quaternion{-1.0f, 2.0f, -3.0f, 0.5f}, 0.0f));
    EXPECT_TRUE(Near(QuaternionMulScalar(q, a, 2.0f), Quaternion{2.0f, -4.0f, 6.0f, 1.0f}, 0.0f));
    EXPECT_TRUE(Near(ScalarMulQuaternion(q, -1.0f, b), Quaternion{-0.5f, -1.0f, 1.0f, -2.0f}, 0.0f));
    EXPECT_EQ(QuaternionDot(a, b), -3.5f);
    EXPECT_FLOAT_EQ(QuaternionLength(a), std::sqrt(14.25f));

    // The steps build on each other: adding and then subtracting b must return exactly to a before
    // the halving.
    q = a;
    EXPECT_EQ(&QuaternionAddInPlace(q, b), &q);
    EXPECT_TRUE(Near(q, Quaternion{1.5f, -1.0f, 2.0f, 2.5f}, 0.0f));
    QuaternionSubtractInPlace(q, b);
    EXPECT_TRUE(Near(q, a, 0.0f));
    QuaternionScaleInPlace(q, 0.5f);
    EXPECT_TRUE(Near(q, Quaternion{0.5f, -1.0f, 1.5f, 0.25f}, 0.0f));
    EXPECT_TRUE(Near(QuaternionSetIdentity(q), kIdentity, 0.0f));
}

// The units fix the convention: i * j = k, j * i = -k and i * i = -1. Swapped operands would show
// up as a wrong sign.
TEST(MathQuaternion, MultiplyIsTheHamiltonProduct) {
    const Quaternion i{1.0f, 0.0f, 0.0f, 0.0f}, j{0.0f, 1.0f, 0.0f, 0.0f}, k{0.0f, 0.0f, 1.0f, 0.0f};
    Quaternion q;
    EXPECT_TRUE(Near(QuaternionMultiply(q, i, j), k, 0.0f));
    EXPECT_TRUE(Near(QuaternionMultiply(q, j, i), Quaternion{0.0f, 0.0f, -1.0f, 0.0f}, 0.0f));
    EXPECT_TRUE(Near(QuaternionMultiply(q, i, i), Quaternion{0.0f, 0.0f, 0.0f, -1.0f}, 0.0f));

    // The product of rotations is the rotation of the matrix product.
    const Quaternion a = AboutAxis(0.0f, 0.6f, 0.8f, 0.15f), b = AboutAxis(1.0f, 0.0f, 0.0f, -0.3f);
    // Matrices are compared because the order carries over: a * b turns a vector by b first and
    // then by a, just as ma * mb does.
    Matrix33 ma, mb, mq, product;
    ma.SetFromQuaternion(a);
    mb.SetFromQuaternion(b);
    mq.SetFromQuaternion(QuaternionMultiply(q, a, b));
    EXPECT_TRUE(Near(mq, Matrix33Multiply(product, ma, mb), 1e-6f));

    Quaternion left = a, right = b;
    QuaternionMultiply(left, left, right);
    EXPECT_TRUE(Near(left, q, 0.0f));
    left = a;
    QuaternionMultiply(right, left, right);
    EXPECT_TRUE(Near(right, q, 0.0f));
    left = a;
    EXPECT_EQ(&QuaternionMultiplyInPlace(left, b), &left);
    EXPECT_TRUE(Near(left, q, 0.0f));
}

// The length is 5, so q normalises to (0, 0.6, 0, 0.8). The inverse is the conjugate of that unit
// quaternion, so it cancels n; multiplied by q itself it would leave w = 5.
TEST(MathQuaternion, NormalizeAndNormalizedInverse) {
    const Quaternion q{0.0f, 3.0f, 0.0f, 4.0f};
    Quaternion n, inverse, product;
    EXPECT_TRUE(Near(QuaternionNormalize(n, q), Quaternion{0.0f, 0.6f, 0.0f, 0.8f}, 1e-7f));
    EXPECT_TRUE(Near(QuaternionNormalizedInverse(inverse, q), Quaternion{0.0f, -0.6f, 0.0f, 0.8f}, 1e-7f));
    EXPECT_TRUE(Near(QuaternionMultiply(product, n, inverse), kIdentity, 1e-6f));
}

TEST(MathQuaternion, FromRotationVectorTakesTheLengthInTurns) {
    Quaternion q;
    // A tiny rotation gives exactly the identity. Computed in full, x would be sin(0.0005 * pi),
    // about 0.0016, which tolerance 0 would reject.
    EXPECT_TRUE(Near(QuaternionFromRotationVector(q, {0.0005f, 0.0f, 0.0f}), kIdentity, 0.0f));
    EXPECT_TRUE(Near(QuaternionFromRotationVector(q, {0.25f, 0.0f, 0.0f}),
                     Quaternion{kHalfRoot2, 0.0f, 0.0f, kHalfRoot2}, 1e-6f));
    // The length of (0, -0.06, 0.08) is 0.1 turn and its direction is the axis (0, -0.6, 0.8).
    EXPECT_TRUE(Near(QuaternionFromRotationVector(q, {0.0f, -0.06f, 0.08f}),
                     AboutAxis(0.0f, -0.6f, 0.8f, 0.1f), 1e-6f));
}

TEST(MathQuaternion, SlerpFollowsTheShorterArc) {
    const Quaternion q0 = AboutAxis(0.0f, 0.0f, 1.0f, 0.1f);
    Quaternion negated, q;
    QuaternionNegate(negated, q0);
    // The end point is the start with its sign flipped, the same rotation, so the result must stay
    // at q0 for each t.
    for (float t : {0.0f, 0.3f, 1.0f}) {
        EXPECT_TRUE(Near(QuaternionSlerp(q, q0, negated, t), q0, 1e-6f)) << t;
    }

    // A half turn apart (dot 0): halfway is the quarter turn.
    const Quaternion halfTurn{0.0f, 0.0f, 1.0f, 0.0f};
    EXPECT_TRUE(
        Near(QuaternionSlerp(q, kIdentity, halfTurn, 0.5f), AboutAxis(0.0f, 0.0f, 1.0f, 0.25f), 1e-6f));
    // The rotation angle grows linearly with t: 0.2 of a half turn is 0.1 turn.
    EXPECT_TRUE(
        Near(QuaternionSlerp(q, kIdentity, halfTurn, 0.2f), AboutAxis(0.0f, 0.0f, 1.0f, 0.1f), 1e-6f));
    EXPECT_TRUE(Near(QuaternionSlerp(q, kIdentity, halfTurn, 1.0f), halfTurn, 1e-6f));

    // The far side of the sphere is reached through the sign flip.
    Quaternion farSide;
    QuaternionNegate(farSide, AboutAxis(0.0f, 0.0f, 1.0f, 0.3f));
    // The dot product is -cos(0.3 * pi), about -0.59, so the end is negated back to a 0.3 turn and
    // halfway is 0.15.
    EXPECT_TRUE(
        Near(QuaternionSlerp(q, kIdentity, farSide, 0.5f), AboutAxis(0.0f, 0.0f, 1.0f, 0.15f), 1e-6f));
}

TEST(MathQuaternion, SlerpOfNearQuaternionsIsTheNormalisedLinearBlend) {
    const Quaternion q0{0.0f, 0.0f, 0.0f, 1.0f};
    const Quaternion q1{0.4f, 0.0f, 0.0f, 0.9165151f};
    // Stops the test if the pair is not close enough for the case it means to cover; here the dot
    // product is about 0.917.
    ASSERT_GE(QuaternionDot(q0, q1), 0.9f);
    // (1 - t) * q0 + t * q1 at t = 0.25. Once normalised it differs from the true arc by about
    // 0.001 in x, far above the tolerance, so the two methods can be told apart.
    Quaternion blend{0.4f * 0.25f, 0.0f, 0.0f, 0.75f + 0.9165151f * 0.25f};
    QuaternionNormalize(blend, blend);
    Quaternion q = q0;
    EXPECT_TRUE(Near(QuaternionSlerp(q, q, q1, 0.25f), blend, 1e-6f));
}

TEST(MathQuaternion, SlerpPrecomputedUsesTheSuppliedAngle) {
    const Quaternion q0 = AboutAxis(0.0f, 1.0f, 0.0f, 0.05f);
    const Quaternion q1 = AboutAxis(0.0f, 1.0f, 0.0f, 0.45f);
    // The key sampler's data: the angle between the two quaternions in turns, its cosine and 1/sine.
    const float cosAngle = QuaternionDot(q0, q1);
    // The rotations differ by 0.4 turn, but the angle between the quaternions is half that, 0.2
    // turn.
    const AngleTurns angle = std::acos(cosAngle) * kRadiansToTurns;
    const float invSin = 1.0f / std::sin(std::acos(cosAngle));
    Quaternion q, expected;
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        QuaternionSlerpPrecomputed(q, t, angle, cosAngle, invSin, q0, q1);
        EXPECT_TRUE(Near(q, QuaternionSlerp(expected, q0, q1, t), 1e-6f)) << t;
    }

    // A negative cosine interpolates toward -q1.
    Quaternion negated;
    QuaternionNegate(negated, q1);
    // Negating q1 also negates the dot product, while angle and invSin still describe the pair
    // after the sign is put right. The result is midway between 0.05 and 0.45 turn.
    QuaternionSlerpPrecomputed(q, 0.5f, angle, -cosAngle, invSin, q0, negated);
    EXPECT_TRUE(Near(q, AboutAxis(0.0f, 1.0f, 0.0f, 0.25f), 1e-6f));

    // A zero 1/sine gives the blend without normalising it.
    const Quaternion a{0.0f, 0.0f, 0.0f, 1.0f}, b{1.0f, 0.0f, 0.0f, 0.0f};
    // 0.5 * a + 0.5 * b, whose length is about 0.707; a normalised result would have 0.7071 in x
    // and w.
    QuaternionSlerpPrecomputed(q, 0.5f, 0.25f, 0.0f, 0.0f, a, b);
    EXPECT_TRUE(Near(q, Quaternion{0.5f, 0.0f, 0.0f, 0.5f}, 0.0f));
    // The sign rule holds here too: the negative cosine turns b into -b before blending.
    QuaternionSlerpPrecomputed(q, 0.5f, 0.25f, -0.5f, 0.0f, a, b);
    EXPECT_TRUE(Near(q, Quaternion{-0.5f, 0.0f, 0.0f, 0.5f}, 0.0f));
}

} // namespace
