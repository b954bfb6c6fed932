#pragma once

#include <type_traits>

#include "foundation/math/Scalar.h"
#include "foundation/math/Vector3.h"

// Rotation quaternion {x, y, z, w}, vector part first; identity {0, 0, 0, 1}. Only the operations that
// say so normalise.
struct Quaternion {
    float x, y, z, w;
};

static_assert(sizeof(Quaternion) == 16 && std::is_trivially_copyable_v<Quaternion> &&
              std::is_standard_layout_v<Quaternion>);

// Every operation reads all of its inputs before it writes out, so out may be one of the inputs.
Quaternion& QuaternionSetIdentity(Quaternion& q);
Quaternion& QuaternionAdd(Quaternion& out, const Quaternion& a, const Quaternion& b);
Quaternion& QuaternionSubtract(Quaternion& out, const Quaternion& a, const Quaternion& b);
Quaternion& QuaternionAddInPlace(Quaternion& a, const Quaternion& b);
Quaternion& QuaternionSubtractInPlace(Quaternion& a, const Quaternion& b);
Quaternion& QuaternionNegate(Quaternion& out, const Quaternion& q);
Quaternion& QuaternionConjugate(Quaternion& out, const Quaternion& q);
Quaternion& QuaternionMulScalar(Quaternion& out, const Quaternion& q, float s);
Quaternion& ScalarMulQuaternion(Quaternion& out, float s, const Quaternion& q);
Quaternion& QuaternionScaleInPlace(Quaternion& q, float s);

// Hamilton product a b.
Quaternion& QuaternionMultiply(Quaternion& out, const Quaternion& a, const Quaternion& b);
Quaternion& QuaternionMultiplyInPlace(Quaternion& a, const Quaternion& b);

float QuaternionDot(const Quaternion& a, const Quaternion& b);
float QuaternionLength(const Quaternion& q);
Quaternion& QuaternionNormalize(Quaternion& out, const Quaternion& q);

// Conjugate divided by the length: the inverse rotation of the normalised q.
Quaternion& QuaternionNormalizedInverse(Quaternion& out, const Quaternion& q);

// Rotation by |v| turns about v; identity when |v| < 0.001.
Quaternion& QuaternionFromRotationVector(Quaternion& out, const Vector3& v);

// Spherical interpolation along the shorter arc, normalised.
Quaternion& QuaternionSlerp(Quaternion& out, const Quaternion& q0, const Quaternion& q1, float t);

// Spherical interpolation with the pair's angle (turns), its cosine and 1/sine supplied; a zero invSinAngle
// gives the linear blend, not normalised.
Quaternion& QuaternionSlerpPrecomputed(Quaternion& out, float t, AngleTurns angle, float cosAngle,
                                       float invSinAngle, const Quaternion& q0, const Quaternion& q1);
