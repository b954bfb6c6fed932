#pragma once

#include <type_traits>

#include "foundation/math/Vector3.h"

// Four-component vector of the row-vector block.
struct Vector4 {
    float x, y, z, w;
};

static_assert(sizeof(Vector4) == 16 && std::is_trivially_copyable_v<Vector4> &&
              std::is_standard_layout_v<Vector4>);

// Every result is built before out is written, so out may be one of the inputs.

// Cubic Hermite: (2s^3 - 3s^2 + 1) p0 + (s^3 - 2s^2 + s) t0 + (-2s^3 + 3s^2) p1 + (s^3 - s^2) t1.
Vector2& Vector2Hermite(Vector2& out, const Vector2& p0, const Vector2& t0, const Vector2& p1,
                        const Vector2& t1, float s);
Vector3& Vector3Hermite(Vector3& out, const Vector3& p0, const Vector3& t0, const Vector3& p1,
                        const Vector3& t1, float s);
Vector4& Vector4Hermite(Vector4& out, const Vector4& p0, const Vector4& t0, const Vector4& p1,
                        const Vector4& t1, float s);

// a + f (b - a) + g (c - a).
Vector2& Vector2Barycentric(Vector2& out, const Vector2& a, const Vector2& b, const Vector2& c, float f,
                            float g);
Vector3& Vector3Barycentric(Vector3& out, const Vector3& a, const Vector3& b, const Vector3& c, float f,
                            float g);
Vector4& Vector4Barycentric(Vector4& out, const Vector4& a, const Vector4& b, const Vector4& c, float f,
                            float g);

// a + s (b - a).
void Vector3Lerp(Vector3& out, const Vector3& a, const Vector3& b, float s);
void Vector3CrossNoResult(Vector3& out, const Vector3& a, const Vector3& b);

// out = v (1 / s).
Vector3& Vector3DivScalar(const Vector3& v, Vector3& out, float s);
Vector4& Vector4DivScalar(const Vector4& v, Vector4& out, float s);
Vector4& Vector4DivScalarInPlace(Vector4& v, float s);

Vector4& Vector4Negate(const Vector4& v, Vector4& out);
float Vector4LengthSquared(const Vector4& v);
float Vector4Dot(const Vector4& a, const Vector4& b);

// v unchanged when its squared length is within 1e-5 of 1, zero when that is below 1e-10, else v / |v|.
Vector2& Vector2NormalizeSafe(Vector2& out, const Vector2& v);
Vector3& Vector3NormalizeSafe(Vector3& out, const Vector3& v);
Vector4& Vector4NormalizeSafe(Vector4& out, const Vector4& v);

// The vector orthogonal to a, b and c: the cofactors of the determinant with rows (axes, a, b, c).
Vector4& Vector4Cross(Vector4& out, const Vector4& a, const Vector4& b, const Vector4& c);
