/*
 * Applies, chains and inverts object placements made of a rotation and a position. Composition and
 * inversion reduce to matrix and vector products, and the relative placement is an inversion
 * followed by a composition. Inversion transposes the rotation, so it relies on orthonormal
 * columns, which the setters do not enforce.
 */
#include "foundation/math/ObjectTransform.h"

ObjectTransform& ObjectTransform::Assign(const ObjectTransform& t) {
    *this = t;
    return *this;
}

Vector3& ObjectTransformPoint(Vector3& out, const ObjectTransform& pose, const Vector3& v) {
    Vector3 rotated;
    Matrix33MulVector(rotated, pose.rotation, v);
    return Vector3Add(out, rotated, pose.position);
}

ObjectTransform& ObjectTransformCompose(ObjectTransform& out, const ObjectTransform& a,
                                        const ObjectTransform& b) {
    ObjectTransform result;
    // a applied to b's result is Ra Rb p + (Ra pb + pa), so the new position is b's position
    // mapped as a point through a.
    Matrix33Multiply(result.rotation, a.rotation, b.rotation);
    ObjectTransformPoint(result.position, a, b.position);
    out = result;
    return out;
}

// Undoing R p + position means subtracting the position and then applying the transpose. For a
// quarter turn about z at (5, 0, 0) the inverse position is (0, 5, 0).
ObjectTransform& ObjectTransformInverse(ObjectTransform& out, const ObjectTransform& pose) {
    ObjectTransform result;
    pose.rotation.Transposed(result.rotation);
    Vector3 negated;
    Vector3Negate(negated, pose.position);
    Matrix33MulVector(result.position, result.rotation, negated);
    out = result;
    return out;
}

// The inverse is held locally and the composition buffers its result, so out may be frame or pose.
// With no rotation, frame at (10, 0, 0) and pose at (12, 0, 0) give (2, 0, 0).
ObjectTransform& ObjectTransformRelative(ObjectTransform& out, const ObjectTransform& frame,
                                         const ObjectTransform& pose) {
    ObjectTransform inverse;
    ObjectTransformInverse(inverse, frame);
    return ObjectTransformCompose(out, inverse, pose);
}

ObjectTransform& ObjectTransformSetQuaternion(ObjectTransform& pose, const Quaternion& q) {
    pose.rotation.SetFromQuaternion(q);
    return pose;
}

ObjectTransform& ObjectTransformSetRotationYXZ(ObjectTransform& pose, AngleTurns ax, AngleTurns ay,
                                               AngleTurns az) {
    pose.rotation.SetRotationYXZ(ax, ay, az);
    return pose;
}

ObjectTransform& ObjectTransformSetAxisAngle(ObjectTransform& pose, float x, float y, float z,
                                             AngleTurns angle) {
    pose.rotation.SetAxisAngle(x, y, z, angle);
    return pose;
}

// Replaces one column as given. The other two stay, so a caller changing axes has to leave all
// three perpendicular and of unit length before inverting the pose.
ObjectTransform& ObjectTransformSetAxisX(ObjectTransform& pose, const Vector3& v) {
    pose.rotation.SetColumn(0, v);
    return pose;
}

ObjectTransform& ObjectTransformSetAxisY(ObjectTransform& pose, const Vector3& v) {
    pose.rotation.SetColumn(1, v);
    return pose;
}

ObjectTransform& ObjectTransformSetAxisZ(ObjectTransform& pose, const Vector3& v) {
    pose.rotation.SetColumn(2, v);
    return pose;
}

ObjectTransform& ObjectTransformScale(ObjectTransform& pose, float sx, float sy) {
    pose.rotation.Scale2D(sx, sy);
    return pose;
}
