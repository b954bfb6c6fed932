#pragma once

#include <type_traits>

#include "foundation/math/Vector3.h"
#include "foundation/matrix44/Matrix44.h"
#include "foundation/matrix44/Vector4.h"

// The points with a x + b y + c z + d = 0.
struct Plane {
    float a, b, c, d;
};

static_assert(sizeof(Plane) == 16 && std::is_trivially_copyable_v<Plane> && std::is_standard_layout_v<Plane>);

// Normal Vector3NormalizeSafe((p1 - p2) x (p1 - p3)), through p1.
Plane& PlaneFromPoints(Plane& out, const Vector3& p1, const Vector3& p2, const Vector3& p3);

// The point where the line through a and b meets the plane; null with out unwritten when the line is
// parallel to the plane or the parameter is not finite.
Vector3* PlaneIntersectLine(Vector3& out, const Plane& plane, const Vector3& a, const Vector3& b);

// The plane carried by m (m's upper 3x3 turns the normal); out may be plane.
Plane& PlaneTransform(Plane& out, const Plane& plane, const Matrix44& m);

// Projects points onto the plane away from light (w = 0: a direction, w = 1: a point).
Matrix44& Matrix44Shadow(Matrix44& out, const Vector4& light, const Plane& plane);

// Mirror image in the plane.
Matrix44& Matrix44Reflect(Matrix44& out, const Plane& plane);
