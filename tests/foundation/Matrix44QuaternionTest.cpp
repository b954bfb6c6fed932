/*
 * Pins the quaternion helpers to values that can be worked out by hand, with rotations about a
 * coordinate axis written as the sine and cosine of half the angle. Components run x, y, z, w,
 * with w the cosine part. Slerp is first held to such closed forms and then serves as the
 * reference for squad and the barycentric blend.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/matrix44/QuatRadians.h"
#include "tests/foundation/MathNear.h"

namespace {

const Quaternion kIdentity{0.0f, 0.0f, 0.0f, 1.0f};

Quaternion AboutZ(float angle) {
    return {0.0f, 0.0f, std::sin(angle / 2.0f), std::cos(angle / 2.0f)};
}

TEST(Matrix44Quaternion, AxisAngleRoundTrip) {
    Quaternion q;
    // An axis of length 4 must give the same quaternion as a unit axis, so the builder has to
    // normalise it.
    QuatFromAxisAngle(q, {0.0f, 0.0f, 4.0f}, 1.2f);
    EXPECT_TRUE(Near(q, AboutZ(1.2f), 1e-7f));

    Vector3 axis;
    float angle = 0.0f;
    QuatToAxisAngle(q, &axis, &angle);
    // The returned axis is the vector part as stored, not a unit vector: its length here is sin
    // 0.6, about 0.565.
    EXPECT_TRUE(Near(axis, Vector3{0.0f, 0.0f, std::sin(0.6f)}, 1e-6f));
    EXPECT_NEAR(angle, 1.2f, 1e-6f);
    QuatToAxisAngle(q, nullptr, &angle);
    QuatToAxisAngle(q, &axis, nullptr);

    QuatToAxisAngle({0.0f, 0.0f, 0.0f, 0.0f}, &axis, &angle);
    EXPECT_TRUE(Near(axis, Vector3{1.0f, 0.0f, 0.0f}, 0.0f));
    EXPECT_EQ(angle, 0.0f);
}

TEST(Matrix44Quaternion, YawPitchRollOfOneAngleIsThatAxisRotation) {
    Quaternion q;
    EXPECT_TRUE(Near(QuatFromYawPitchRoll(q, 0.0f, 0.0f, 0.9f), AboutZ(0.9f), 1e-7f));
    EXPECT_TRUE(Near(QuatFromYawPitchRoll(q, 0.9f, 0.0f, 0.0f),
                     Quaternion{0.0f, std::sin(0.45f), 0.0f, std::cos(0.45f)}, 1e-7f));
    EXPECT_TRUE(Near(QuatFromYawPitchRoll(q, 0.0f, 0.9f, 0.0f),
                     Quaternion{std::sin(0.45f), 0.0f, 0.0f, std::cos(0.45f)}, 1e-7f));
}

TEST(Matrix44Quaternion, ExpOfAPureQuaternion) {
    Quaternion q{0.0f, 0.0f, 0.0f, 5.0f};
    EXPECT_TRUE(Near(QuatExp(q, q), kIdentity, 0.0f));
    const float half = 1.5707964f;
    EXPECT_TRUE(Near(QuatExp(q, {half, 0.0f, 0.0f, 0.0f}), Quaternion{1.0f, 0.0f, 0.0f, 0.0f}, 1e-6f));
    // The vector part has length 0.5 and direction (0, 0.6, 0.8), which supplies the angle and the
    // factors below.
    EXPECT_TRUE(Near(QuatExp(q, {0.0f, 0.3f, 0.4f, 0.0f}),
                     Quaternion{0.0f, 0.6f * std::sin(0.5f), 0.8f * std::sin(0.5f), std::cos(0.5f)}, 1e-6f));
}

TEST(Matrix44Quaternion, ConjugateAndInverse) {
    const Quaternion q{1.0f, -2.0f, 2.0f, 4.0f};
    Quaternion out;
    QuatConjugate(out, q);
    EXPECT_TRUE(Near(out, Quaternion{-1.0f, 2.0f, -2.0f, 4.0f}, 0.0f));
    // The inverse is the conjugate over the squared length: 1 + 4 + 4 + 16 = 25, so x is -1 / 25 =
    // -0.04 and w is 4 / 25 = 0.16.
    EXPECT_TRUE(Near(QuatInverse(out, q), Quaternion{-0.04f, 0.08f, -0.08f, 0.16f}, 1e-7f));
    EXPECT_TRUE(Near(QuatInverse(out, AboutZ(0.5f)), AboutZ(-0.5f), 0.0f));
    // A squared length of 1e-12 counts as not invertible; dividing by it would have given x =
    // -1e6.
    EXPECT_TRUE(Near(QuatInverse(out, {1e-6f, 0.0f, 0.0f, 0.0f}), Quaternion{}, 0.0f));
    Quaternion same = q;
    QuatInverse(same, same);
    EXPECT_TRUE(Near(same, Quaternion{-0.04f, 0.08f, -0.08f, 0.16f}, 1e-7f));
}

TEST(Matrix44Quaternion, SlerpRadians) {
    const Quaternion a = AboutZ(0.2f), b = AboutZ(1.4f);
    Quaternion q;
    EXPECT_TRUE(Near(QuatSlerpRadians(q, a, b, 0.0f), a, 1e-6f));
    EXPECT_TRUE(Near(QuatSlerpRadians(q, a, b, 1.0f), b, 1e-6f));
    EXPECT_TRUE(Near(QuatSlerpRadians(q, a, b, 0.25f), AboutZ(0.5f), 1e-6f));

    // The far copy of b is reached the short way.
    Quaternion farB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(Near(QuatSlerpRadians(q, a, farB, 0.25f), AboutZ(0.5f), 1e-6f));

    // Nearly equal quaternions blend linearly, without normalising.
    const Quaternion c{0.0f, 0.0f, 0.0f, 2.0f};
    EXPECT_TRUE(Near(QuatSlerpRadians(q, kIdentity, c, 0.5f), Quaternion{0.0f, 0.0f, 0.0f, 1.5f}, 0.0f));
}

TEST(Matrix44Quaternion, SquadAndBarycentricReduceToSlerp) {
    const Quaternion a = AboutZ(0.2f), b = AboutZ(1.4f), c{std::sin(0.3f), 0.0f, 0.0f, std::cos(0.3f)};
    Quaternion q, expected;
    // With the inner controls equal to the ends, both slerps inside the squad coincide. The
    // separate output keeps the two results from overwriting each other.
    EXPECT_TRUE(Near(QuatSquad(q, a, a, b, b, 0.3f), QuatSlerpRadians(expected, a, b, 0.3f), 1e-6f));

    EXPECT_TRUE(Near(QuatBarycentric(q, a, b, c, 0.0f, 0.0f), a, 0.0f));
    // The weights sum to 8e-6, which is small enough to return a exactly instead of dividing by
    // that sum.
    EXPECT_TRUE(Near(QuatBarycentric(q, a, b, c, 4e-6f, 4e-6f), a, 0.0f));
    EXPECT_TRUE(Near(QuatBarycentric(q, a, b, c, 1.0f, 0.0f), b, 1e-6f));
    EXPECT_TRUE(Near(QuatBarycentric(q, a, b, c, 0.0f, 1.0f), c, 1e-6f));
    EXPECT_TRUE(Near(QuatBarycentric(q, a, b, c, 0.5f, 0.0f), QuatSlerpRadians(expected, a, b, 0.5f), 1e-6f));
}

} // namespace
