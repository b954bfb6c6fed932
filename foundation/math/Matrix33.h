#pragma once

#include <cstdint>
#include <type_traits>

#include "foundation/math/Quaternion.h"
#include "foundation/math/Scalar.h"
#include "foundation/math/Vector3.h"

// Row-major 3x3 matrix: element (row r, column c) is m[3r + c]. Vectors are columns, so the image of v is
// M v and column i is the image of axis i. Row and column indices are 0..2.
struct Matrix33 {
    float m[9];

    Matrix33& SetIdentity();
    Matrix33& Assign(const Matrix33& other);
    Matrix33& SetFromQuaternion(const Quaternion& q);

    // Ry(ay) Rx(ax) Rz(az).
    Matrix33& SetRotationYXZ(AngleTurns ax, AngleTurns ay, AngleTurns az);

    // Rotation about a unit axis; the axis is used as given.
    Matrix33& SetAxisAngleFromVector(const Vector3& axis, AngleTurns angle);
    Matrix33& SetAxisAngle(float x, float y, float z, AngleTurns angle);

    // Writes the transpose to out, which may be this matrix.
    Matrix33& Transposed(Matrix33& out) const;

    float* SetRow(int i, const Vector3& v);
    Vector3& GetRow(Vector3& out, int i) const;
    void SetColumn(int i, const Vector3& v);
    Vector3& GetColumn(Vector3& out, int i) const;

    // Column i = the three low bytes of packed, each times 16 (byte 0 to row 0).
    void SetColumnFromBytes(int i, uint32_t packed);

    // Has no effect.
    void Scale2D(float, float) {}
};

static_assert(sizeof(Matrix33) == 36 && std::is_trivially_copyable_v<Matrix33> &&
              std::is_standard_layout_v<Matrix33>);

// out = m v; out may be v.
Vector3& Matrix33MulVector(Vector3& out, const Matrix33& m, const Vector3& v);

// out = a b, built in a temporary, so out may be a or b.
Matrix33& Matrix33Multiply(Matrix33& out, const Matrix33& a, const Matrix33& b);

// a = a b row by row; b must not be a.
Matrix33& Matrix33MultiplyInPlace(Matrix33& a, const Matrix33& b);

// Heading of column 0 in the x-y plane, in turns in [0, 1); the components are used unnormalised.
AngleTurns Matrix33AngleZ(const Matrix33& m);
