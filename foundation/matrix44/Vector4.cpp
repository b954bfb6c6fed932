/*
 * Provides interpolation, scaling, normalising and products for vectors of two to four dimensions.
 * The arithmetic sits mostly in templates that loop over the member pointers in Components, and
 * the exported functions mainly choose the type. Vector results of those templates are formed by
 * Build, apart from the two early exits of NormalizeSafe, so an output may also be an input.
 */
#include "foundation/matrix44/Vector4.h"

#include <cmath>

#include "foundation/matrix44/Tolerance.h"

namespace {

// The components of each vector type, so one template serves two, three and four dimensions.
template <class V>
struct Components;

// The primary template has no definition, so a vector type without its own list fails to compile.
// Dot and Build visit exactly the members listed here.
template <>
struct Components<Vector2> {
    static constexpr float Vector2::*list[] = {&Vector2::x, &Vector2::y};
};

template <>
struct Components<Vector3> {
    static constexpr float Vector3::*list[] = {&Vector3::x, &Vector3::y, &Vector3::z};
};

template <>
struct Components<Vector4> {
    static constexpr float Vector4::*list[] = {&Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w};
};

// Writes out = the vector whose component c is f(c), built before out is touched.
template <class V, class F>
V& Build(V& out, F f) {
    // f reads the inputs by reference, and one of them may be out, so writing components directly
    // could change values that f still needs.
    V result{};
    for (auto c : Components<V>::list) {
        result.*c = f(c);
    }
    out = result;
    return out;
}

template <class V>
float Dot(const V& a, const V& b) {
    float sum = 0.0f;
    for (auto c : Components<V>::list) {
        sum += a.*c * b.*c;
    }
    return sum;
}

// Cubic blend from p0 to p1 with tangents t0 and t1. The weights h0 to h3 are 1, 0, 0, 0 at s = 0
// and 0, 0, 1, 0 at s = 1, so the ends are met; at s = 0.5 they are 0.5, 0.125, 0.5 and -0.125.
template <class V>
V& Hermite(V& out, const V& p0, const V& t0, const V& p1, const V& t1, float s) {
    const float s2 = s * s, s3 = s2 * s;
    const float h0 = 2.0f * s3 - 3.0f * s2 + 1.0f, h1 = s3 - 2.0f * s2 + s;
    const float h2 = -2.0f * s3 + 3.0f * s2, h3 = s3 - s2;
    return Build(out, [&](auto c) { return h0 * p0.*c + h1 * t0.*c + h2 * p1.*c + h3 * t1.*c; });
}

// The weights of a, b and c are 1 - f - g, f and g. So f = g = 0 gives a, f = 1 with g = 0 gives
// b, and 1/3 for both gives the centroid.
template <class V>
V& Barycentric(V& out, const V& a, const V& b, const V& c, float f, float g) {
    return Build(out, [&](auto m) { return a.*m + f * (b.*m - a.*m) + g * (c.*m - a.*m); });
}

template <class V>
V& Scale(V& out, const V& v, float k) {
    return Build(out, [&](auto c) { return v.*c * k; });
}

template <class V>
V& NormalizeSafe(V& out, const V& v) {
    const float lengthSquared = Dot(v, v);
    // The tolerance applies to the squared length, so a vector whose length is off by about 5e-6
    // is copied unscaled.
    if (IsNearOne(lengthSquared)) {
        if (&out != &v) {
            out = v;
        }
        return out;
    }
    // Lengths below about 1e-5 give the zero vector instead of a division by almost nothing.
    // Callers must therefore expect either a unit vector or zero.
    if (lengthSquared < kZeroLengthSquared) {
        out = V{};
        return out;
    }
    const float length = std::sqrt(lengthSquared);
    // For (3, 4) the squared length is 25 and the result (0.6, 0.8).
    return Build(out, [&](auto c) { return v.*c / length; });
}

} // namespace

Vector2& Vector2Hermite(Vector2& out, const Vector2& p0, const Vector2& t0, const Vector2& p1,
                        const Vector2& t1, float s) {
    return Hermite(out, p0, t0, p1, t1, s);
}

Vector3& Vector3Hermite(Vector3& out, const Vector3& p0, const Vector3& t0, const Vector3& p1,
                        const Vector3& t1, float s) {
    return Hermite(out, p0, t0, p1, t1, s);
}

Vector4& Vector4Hermite(Vector4& out, const Vector4& p0, const Vector4& t0, const Vector4& p1,
                        const Vector4& t1, float s) {
    return Hermite(out, p0, t0, p1, t1, s);
}

Vector2& Vector2Barycentric(Vector2& out, const Vector2& a, const Vector2& b, const Vector2& c, float f,
                            float g) {
    return Barycentric(out, a, b, c, f, g);
}

Vector3& Vector3Barycentric(Vector3& out, const Vector3& a, const Vector3& b, const Vector3& c, float f,
                            float g) {
    return Barycentric(out, a, b, c, f, g);
}

Vector4& Vector4Barycentric(Vector4& out, const Vector4& a, const Vector4& b, const Vector4& c, float f,
                            float g) {
    return Barycentric(out, a, b, c, f, g);
}

// s is not clamped, and PlaneIntersectLine relies on this for points beyond a or b.
void Vector3Lerp(Vector3& out, const Vector3& a, const Vector3& b, float s) {
    Build(out, [&](auto c) { return a.*c + s * (b.*c - a.*c); });
}

void Vector3CrossNoResult(Vector3& out, const Vector3& a, const Vector3& b) {
    Vector3Cross(out, a, b);
}

// The source comes before out here, the reverse of most functions in this group. The reciprocal is
// taken once, so s = 0 turns nonzero components into infinities and zero components into NaN.
Vector3& Vector3DivScalar(const Vector3& v, Vector3& out, float s) {
    return Scale(out, v, 1.0f / s);
}

Vector4& Vector4DivScalar(const Vector4& v, Vector4& out, float s) {
    return Scale(out, v, 1.0f / s);
}

// v is both source and target, which works because Build finishes its local copy first.
Vector4& Vector4DivScalarInPlace(Vector4& v, float s) {
    return Scale(v, v, 1.0f / s);
}

Vector4& Vector4Negate(const Vector4& v, Vector4& out) {
    return Build(out, [&](auto c) { return -(v.*c); });
}

float Vector4LengthSquared(const Vector4& v) {
    return Dot(v, v);
}

float Vector4Dot(const Vector4& a, const Vector4& b) {
    return Dot(a, b);
}

Vector2& Vector2NormalizeSafe(Vector2& out, const Vector2& v) {
    return NormalizeSafe(out, v);
}

Vector3& Vector3NormalizeSafe(Vector3& out, const Vector3& v) {
    return NormalizeSafe(out, v);
}

Vector4& Vector4NormalizeSafe(Vector4& out, const Vector4& v) {
    return NormalizeSafe(out, v);
}

// Expands a 4x4 determinant whose other rows are a, b and c, so the result is perpendicular to all
// three and is zero when they are linearly dependent. Swapping two inputs flips its sign. The unit
// x, y and z vectors, in that order, make yz = 1 and give (0, 0, 0, -1).
Vector4& Vector4Cross(Vector4& out, const Vector4& a, const Vector4& b, const Vector4& c) {
    // 2x2 minors of the rows b and c.
    const float xy = b.x * c.y - b.y * c.x, xz = b.x * c.z - b.z * c.x, xw = b.x * c.w - b.w * c.x;
    const float yz = b.y * c.z - b.z * c.y, yw = b.y * c.w - b.w * c.y, zw = b.z * c.w - b.w * c.z;
    out = {a.y * zw - a.z * yw + a.w * yz, -(a.x * zw - a.z * xw + a.w * xz), a.x * yw - a.y * xw + a.w * xy,
           -(a.x * yz - a.y * xz + a.z * xy)};
    return out;
}
