#pragma once

#include "foundation/math/Quaternion.h"
#include "foundation/math/Vector3.h"
#include "foundation/matrix44/Matrix44.h"

// Quaternion helpers of the row-vector block; angles in radians. Results are built before out is
// written, so out may be an input.

// Rotation quaternion of the upper 3x3 of m (trace method).
Quaternion& QuatFromMatrix44(Quaternion& out, const Matrix44& m);

// Roll about z, then pitch about x, then yaw about y.
Quaternion& QuatFromYawPitchRoll(Quaternion& out, float yaw, float pitch, float roll);

// The axis goes through Vector3NormalizeSafe.
Quaternion& QuatFromAxisAngle(Quaternion& out, const Vector3& axis, float angle);

// Either output may be null; a quaternion of squared length below 1e-10 gives axis {1, 0, 0} and angle 0.
void QuatToAxisAngle(const Quaternion& q, Vector3* axis, float* angle);

Quaternion& QuatExp(Quaternion& out, const Quaternion& q);
void QuatConjugate(Quaternion& out, const Quaternion& q);

// Zero for a quaternion of squared length below 1e-10.
Quaternion& QuatInverse(Quaternion& out, const Quaternion& q);

// Spherical interpolation along the shorter arc, not normalised.
Quaternion& QuatSlerpRadians(Quaternion& out, const Quaternion& q0, const Quaternion& q1, float t);
Quaternion& QuatSquad(Quaternion& out, const Quaternion& q1, const Quaternion& a, const Quaternion& b,
                      const Quaternion& q2, float t);
Quaternion& QuatBarycentric(Quaternion& out, const Quaternion& q1, const Quaternion& q2, const Quaternion& q3,
                            float f, float g);
