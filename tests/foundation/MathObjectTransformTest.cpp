/*
 * Checks poses, each a rotation matrix with a position, mostly by sending a sample point through
 * them and comparing where it lands. A pose maps p to rotation * p + position, and composing,
 * inverting and taking relative poses must agree with that mapping. Outputs that overlap inputs
 * must match the separate-output result exactly.
 */
#include <gtest/gtest.h>

#include "foundation/math/ObjectTransform.h"
#include "tests/foundation/MathNear.h"

namespace {

// The angles are in turns and go to SetRotationYXZ, which turns about z first, then x, then y.
ObjectTransform Pose(Vector3 position, float ax, float ay, float az) {
    ObjectTransform pose;
    pose.position = position;
    pose.rotation.SetRotationYXZ(ax, ay, az);
    return pose;
}

ObjectTransform IdentityPose() {
    ObjectTransform pose;
    pose.position = {0.0f, 0.0f, 0.0f};
    pose.rotation.SetIdentity();
    return pose;
}

const ObjectTransform kA = Pose({1.0f, -2.0f, 3.0f}, 0.1f, 0.3f, -0.2f);
const ObjectTransform kB = Pose({-0.5f, 4.0f, 2.0f}, -0.35f, 0.05f, 0.4f);
const Vector3 kPoint{0.7f, -1.1f, 2.3f};

Vector3 Apply(const ObjectTransform& pose, const Vector3& v) {
    Vector3 out;
    return ObjectTransformPoint(out, pose, v);
}

TEST(MathObjectTransform, PointIsRotatedThenMoved) {
    ObjectTransform pose = IdentityPose();
    pose.position = {10.0f, 0.0f, 0.0f};
    pose.rotation.SetAxisAngle(0.0f, 0.0f, 1.0f, 0.25f);
    Vector3 v{1.0f, 2.0f, 3.0f};
    ObjectTransformPoint(v, pose, v);
    // The quarter turn takes (1, 2, 3) to (-2, 1, 3) and the move adds 10 to x. Moving first would
    // give (-2, 11, 3).
    EXPECT_TRUE(Near(v, Vector3{8.0f, 1.0f, 3.0f}, 1e-6f));
}

TEST(MathObjectTransform, ComposeAppliesTheSecondPoseFirst) {
    ObjectTransform composed;
    ObjectTransformCompose(composed, kA, kB);
    EXPECT_TRUE(Near(Apply(composed, kPoint), Apply(kA, Apply(kB, kPoint)), 1e-5f));

    ObjectTransform a = kA, b = kB;
    ObjectTransformCompose(a, a, b);
    EXPECT_TRUE(Near(a, composed, 0.0f));
    // The call above left the composed pose in a, so it is reset before b takes its turn as the
    // output.
    a = kA;
    ObjectTransformCompose(b, a, b);
    EXPECT_TRUE(Near(b, composed, 0.0f));
}

// The inverse is checked on a point and as a whole pose: composed with kA it must give the
// identity rotation and a zero position.
TEST(MathObjectTransform, InverseUndoesThePose) {
    ObjectTransform inverse, product;
    ObjectTransformInverse(inverse, kA);
    EXPECT_TRUE(Near(Apply(inverse, Apply(kA, kPoint)), kPoint, 1e-5f));
    EXPECT_TRUE(Near(ObjectTransformCompose(product, inverse, kA), IdentityPose(), 1e-6f));

    ObjectTransform same = kA;
    ObjectTransformInverse(same, same);
    EXPECT_TRUE(Near(same, inverse, 0.0f));
}

TEST(MathObjectTransform, RelativeExpressesThePoseInTheFrame) {
    ObjectTransform relative;
    EXPECT_TRUE(Near(ObjectTransformRelative(relative, kA, kA), IdentityPose(), 1e-6f));

    ObjectTransformRelative(relative, kA, kB);
    // The relative pose r satisfies kA(r(p)) = kB(p), so it is the inverse of kA composed with kB;
    // swapping the arguments would give its inverse.
    EXPECT_TRUE(Near(Apply(kA, Apply(relative, kPoint)), Apply(kB, kPoint), 1e-5f));
    ObjectTransform b = kB;
    ObjectTransformRelative(b, kA, b);
    EXPECT_TRUE(Near(b, relative, 0.0f));
}

TEST(MathObjectTransform, SettersChangeOnlyTheRotation) {
    const Vector3 position{5.0f, 6.0f, 7.0f};
    ObjectTransform pose = IdentityPose();
    pose.position = position;
    Matrix33 expected;

    ObjectTransformSetRotationYXZ(pose, 0.1f, 0.2f, 0.3f);
    EXPECT_TRUE(Near(pose.rotation, expected.SetRotationYXZ(0.1f, 0.2f, 0.3f), 0.0f));
    ObjectTransformSetAxisAngle(pose, 0.0f, 1.0f, 0.0f, 0.4f);
    EXPECT_TRUE(Near(pose.rotation, expected.SetAxisAngle(0.0f, 1.0f, 0.0f, 0.4f), 0.0f));
    // Already of unit length: 0.36 + 0.64 = 1.
    const Quaternion q{0.0f, 0.0f, 0.6f, 0.8f};
    ObjectTransformSetQuaternion(pose, q);
    EXPECT_TRUE(Near(pose.rotation, expected.SetFromQuaternion(q), 0.0f));

    // Axes go into the columns, so X = (1, 2, 3) appears as the first entry of each row. The
    // values are stored as given, with no normalising or orthogonalising.
    ObjectTransformSetAxisX(pose, {1.0f, 2.0f, 3.0f});
    ObjectTransformSetAxisY(pose, {4.0f, 5.0f, 6.0f});
    EXPECT_EQ(&ObjectTransformSetAxisZ(pose, {7.0f, 8.0f, 9.0f}), &pose);
    EXPECT_TRUE(Near(pose.rotation, Matrix33{{1.0f, 4.0f, 7.0f, 2.0f, 5.0f, 8.0f, 3.0f, 6.0f, 9.0f}}, 0.0f));
    EXPECT_TRUE(Near(pose.position, position, 0.0f));

    const ObjectTransform before = pose;
    // The whole pose, position included, must compare equal before and after this call.
    ObjectTransformScale(pose, 2.0f, 3.0f);
    EXPECT_TRUE(Near(pose, before, 0.0f));

    ObjectTransform copy = IdentityPose();
    EXPECT_EQ(&copy.Assign(kA), &copy);
    EXPECT_TRUE(Near(copy, kA, 0.0f));
}

} // namespace
