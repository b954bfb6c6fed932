#pragma once

#include <type_traits>

#include "foundation/math/Matrix33.h"
#include "foundation/math/Quaternion.h"
#include "foundation/math/Vector3.h"

// Placement of an object: a local point p is at rotation p + position. Default construction leaves all
// twelve floats as they are.
struct ObjectTransform {
    Vector3 position;
    Matrix33 rotation;

    ObjectTransform& Assign(const ObjectTransform& t);
};

static_assert(sizeof(ObjectTransform) == 48 && std::is_trivially_copyable_v<ObjectTransform> &&
              std::is_trivially_default_constructible_v<ObjectTransform> &&
              std::is_standard_layout_v<ObjectTransform>);

// rotation v + position; out may be v.
Vector3& ObjectTransformPoint(Vector3& out, const ObjectTransform& pose, const Vector3& v);

// b applied first, then a; built in a temporary, so out may be a or b.
ObjectTransform& ObjectTransformCompose(ObjectTransform& out, const ObjectTransform& a,
                                        const ObjectTransform& b);

// Built in a temporary, so out may be pose.
ObjectTransform& ObjectTransformInverse(ObjectTransform& out, const ObjectTransform& pose);

// pose expressed in frame's space.
ObjectTransform& ObjectTransformRelative(ObjectTransform& out, const ObjectTransform& frame,
                                         const ObjectTransform& pose);

// Rotation setters change the rotation only.
ObjectTransform& ObjectTransformSetQuaternion(ObjectTransform& pose, const Quaternion& q);
ObjectTransform& ObjectTransformSetRotationYXZ(ObjectTransform& pose, AngleTurns ax, AngleTurns ay,
                                               AngleTurns az);
ObjectTransform& ObjectTransformSetAxisAngle(ObjectTransform& pose, float x, float y, float z,
                                             AngleTurns angle);
ObjectTransform& ObjectTransformSetAxisX(ObjectTransform& pose, const Vector3& v);
ObjectTransform& ObjectTransformSetAxisY(ObjectTransform& pose, const Vector3& v);
ObjectTransform& ObjectTransformSetAxisZ(ObjectTransform& pose, const Vector3& v);

// Leaves the pose unchanged.
ObjectTransform& ObjectTransformScale(ObjectTransform& pose, float sx, float sy);
