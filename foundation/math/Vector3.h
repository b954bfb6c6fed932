/*
 * Provides the small float vector operations that the rest of the math code builds on. Results go
 * to a caller-supplied out, which is also returned so that calls can be nested. The in-place forms
 * call the general ones with the same object as input and output, and the normalising functions
 * share one scaling step.
 */
#pragma once

#include <cmath>
#include <type_traits>

// Plain float vectors, embedded in stored records; nothing initialises them but the set operations.
struct Vector3 {
    float x, y, z;
};

struct Vector2 {
    float x, y;
};

// These pin the layout to packed floats that can be copied as raw bytes; an added member stops the
// build here.
static_assert(sizeof(Vector3) == 12 && std::is_trivially_copyable_v<Vector3> &&
              std::is_standard_layout_v<Vector3>);
static_assert(sizeof(Vector2) == 8 && std::is_trivially_copyable_v<Vector2> &&
              std::is_standard_layout_v<Vector2>);

// Every operation builds its result before writing out, so out may be one of the inputs.

inline Vector3& Vector3SetZero(Vector3& v) {
    v = {0.0f, 0.0f, 0.0f};
    return v;
}

inline Vector3& Vector3Set(Vector3& out, float x, float y, float z) {
    out = {x, y, z};
    return out;
}

// The braces form a complete temporary before out changes, which Vector3AddInPlace depends on when
// it passes a twice.
inline Vector3& Vector3Add(Vector3& out, const Vector3& a, const Vector3& b) {
    out = {a.x + b.x, a.y + b.y, a.z + b.z};
    return out;
}

inline Vector3& Vector3Subtract(Vector3& out, const Vector3& a, const Vector3& b) {
    out = {a.x - b.x, a.y - b.y, a.z - b.z};
    return out;
}

inline Vector3& Vector3Negate(Vector3& out, const Vector3& v) {
    out = {-v.x, -v.y, -v.z};
    return out;
}

inline Vector3& Vector3MulScalar(Vector3& out, const Vector3& v, float s) {
    out = {v.x * s, v.y * s, v.z * s};
    return out;
}

inline Vector3& ScalarMulVector3(Vector3& out, float s, const Vector3& v) {
    out = {s * v.x, s * v.y, s * v.z};
    return out;
}

inline Vector3& Vector3AddInPlace(Vector3& a, const Vector3& b) {
    return Vector3Add(a, a, b);
}

inline Vector3& Vector3SubtractInPlace(Vector3& a, const Vector3& b) {
    return Vector3Subtract(a, a, b);
}

inline Vector3& Vector3ScaleInPlace(Vector3& v, float s) {
    return Vector3MulScalar(v, v, s);
}

inline float Vector3Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Skips the square root, which is enough for comparing lengths when the limit is squared too.
inline float Vector3LengthSquared(const Vector3& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

// Perpendicular to both inputs, and order sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1),
// swapped it gives (0, 0, -1). Parallel inputs give zero.
inline Vector3& Vector3Cross(Vector3& out, const Vector3& a, const Vector3& b) {
    out = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    return out;
}

// No zero-length guard: the zero vector gives non-finite components.
inline Vector3& Vector3Normalize(Vector3& out, const Vector3& v) {
    // For (3, 0, 4) the length is 5 and k is 0.2, giving (0.6, 0, 0.8).
    const float k = 1.0f / std::sqrt(Vector3Dot(v, v));
    return Vector3MulScalar(out, v, k);
}

// The normalised vector built in a temporary, then copied.
inline Vector3& Vector3NormalizedCopy(Vector3& out, const Vector3& v) {
    Vector3 unit;
    Vector3Normalize(unit, v);
    out = unit;
    return out;
}

// Compares exactly, with no tolerance. 0 and -0 count as equal, while a NaN component makes a
// vector unequal even to itself.
inline int Vector3Equal(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z ? 1 : 0;
}

inline int Vector3NotEqual(const Vector3& a, const Vector3& b) {
    return Vector3Equal(a, b) ? 0 : 1;
}

inline Vector2& Vector2Normalize(Vector2& out, const Vector2& v) {
    // The zero z adds nothing to the length, so the 3-D routine gives the 2-D result; v must not
    // be zero.
    Vector3 flat{v.x, v.y, 0.0f};
    Vector3Normalize(flat, flat);
    out = {flat.x, flat.y};
    return out;
}
