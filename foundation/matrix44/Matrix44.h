#pragma once

#include <type_traits>

#include "foundation/math/Vector3.h"

// Row-major 4x4 matrix in the row-vector convention: a point (x, y, z, 1) is multiplied from the left,
// p' = p M, so m[4r + c] is row r, column c and the translation is in m[12], m[13], m[14].
struct Matrix44 {
    float m[16];
};

static_assert(sizeof(Matrix44) == 64 && std::is_trivially_copyable_v<Matrix44> &&
              std::is_standard_layout_v<Matrix44>);

// (x, y, z, 1) m, divided by w unless w is within 1e-5 of 1; w = 0 is not guarded (the result is not
// finite). out may be v.
Vector3& Matrix44TransformPoint(Vector3& out, const Vector3& v, const Matrix44& m);

// v times the upper 3x3 of m, without the translation; out may be v.
Vector3& Vector3TransformNormal(Vector3& out, const Vector3& v, const Matrix44& m);

// x and y of (x, y, z, 1) m, divided by w unless w is within 1e-5 of 1.
Vector2& Matrix44ProjectPoint2D(Vector2& out, const Vector3& point, const Matrix44& m);

float Matrix44Determinant(const Matrix44& m);

// out = a b; out may be a, b or both.
void Matrix44Multiply(Matrix44& out, const Matrix44& a, const Matrix44& b);

// Writes the determinant to det when det is not null. Returns &out holding the inverse, or null with out
// unwritten when 1 / determinant is not finite. out may be m.
Matrix44* Matrix44Inverse(Matrix44& out, float* det, const Matrix44& m);
