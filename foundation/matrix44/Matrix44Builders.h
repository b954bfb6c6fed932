#pragma once

#include "foundation/math/Quaternion.h"
#include "foundation/math/Vector3.h"
#include "foundation/matrix44/Matrix44.h"

// Builders of row-vector matrices; angles in radians. Each writes every element of out and returns it.

Matrix44& Matrix44RotationX(Matrix44& out, float angle);
Matrix44& Matrix44RotationY(Matrix44& out, float angle);
Matrix44& Matrix44RotationZ(Matrix44& out, float angle);

// Rotation about the axis after Vector3NormalizeSafe.
Matrix44& Matrix44RotationAxis(Matrix44& out, const Vector3& axis, float angle);

// The transpose of Matrix33::SetFromQuaternion with a zero fourth row and column and m[15] = 1.
Matrix44& Matrix44FromQuaternion(Matrix44& out, const Quaternion& q);
Matrix44& Matrix44FromYawPitchRoll(Matrix44& out, float yaw, float pitch, float roll);

// Uniform scale s, then (when rotation is not null) the rotation about centre (the origin when centre is
// null), then the translation when it is not null.
Matrix44& Matrix44AffineTransform(Matrix44& out, float s, const Vector3* centre, const Quaternion* rotation,
                                  const Vector3* translation);

Matrix44& Matrix44LookAtRightHanded(Matrix44& out, const Vector3& eye, const Vector3& at, const Vector3& up);
Matrix44& Matrix44LookAtLeftHanded(Matrix44& out, const Vector3& eye, const Vector3& at, const Vector3& up);

Matrix44& Matrix44PerspectiveRightHanded(Matrix44& out, float width, float height, float zNear, float zFar);
Matrix44& Matrix44PerspectiveLeftHanded(Matrix44& out, float width, float height, float zNear, float zFar);

// m[0] = aspect ys and m[5] = ys, with ys = cot(fov / 2).
Matrix44& Matrix44PerspectiveFovRightHanded(Matrix44& out, float fov, float aspect, float zNear, float zFar);
Matrix44& Matrix44PerspectiveFovLeftHanded(Matrix44& out, float fov, float aspect, float zNear, float zFar);

Matrix44& Matrix44PerspectiveOffCenterRightHanded(Matrix44& out, float left, float right, float bottom,
                                                  float top, float zNear, float zFar);
Matrix44& Matrix44PerspectiveOffCenterLeftHanded(Matrix44& out, float left, float right, float bottom,
                                                 float top, float zNear, float zFar);

Matrix44& Matrix44OrthoRightHanded(Matrix44& out, float width, float height, float zNear, float zFar);
Matrix44& Matrix44OrthoLeftHanded(Matrix44& out, float width, float height, float zNear, float zFar);

Matrix44& Matrix44OrthoOffCenterRightHanded(Matrix44& out, float left, float right, float bottom, float top,
                                            float zNear, float zFar);
Matrix44& Matrix44OrthoOffCenterLeftHanded(Matrix44& out, float left, float right, float bottom, float top,
                                           float zNear, float zFar);
