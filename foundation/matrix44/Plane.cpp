/*
 * Builds planes, intersects them with lines, carries them through matrices, and makes shadow and
 * mirror matrices from them. Transforming and mirroring first scale the plane to a unit normal,
 * because their formulas use d as a distance.
 */
#include "foundation/matrix44/Plane.h"

#include <cmath>

#include "foundation/matrix44/Tolerance.h"

namespace {

// The same plane scaled to a unit normal; a plane without a normal becomes all zero.
Plane UnitNormalPlane(const Plane& p) {
    const float lengthSquared = p.a * p.a + p.b * p.b + p.c * p.c;
    if (lengthSquared < kZeroLengthSquared) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    const float length = std::sqrt(lengthSquared);
    // Dividing d too keeps the same set of points: (0, 0, 2, -6) becomes (0, 0, 1, -3), still z =
    // 3.
    return {p.a / length, p.b / length, p.c / length, p.d / length};
}

} // namespace

Plane& PlaneFromPoints(Plane& out, const Vector3& p1, const Vector3& p2, const Vector3& p3) {
    Vector3 e1, e2, n;
    Vector3Subtract(e1, p1, p2);
    Vector3Subtract(e2, p1, p3);
    Vector3Cross(n, e1, e2);
    // Points on one line give a zero normal, and then d is zero as well.
    Vector3NormalizeSafe(n, n);
    out = {n.x, n.y, n.z, -Vector3Dot(n, p1)};
    return out;
}

Vector3* PlaneIntersectLine(Vector3& out, const Plane& plane, const Vector3& a, const Vector3& b) {
    const Vector3 n{plane.a, plane.b, plane.c};
    Vector3 ab;
    Vector3Subtract(ab, a, b);
    const float denominator = Vector3Dot(n, ab);
    if (denominator == 0.0f) {
        return nullptr;
    }
    // Setting n . (a + t (b - a)) + d to 0 gives this t. It is not limited to 0..1: for the plane
    // z = 0 and a, b at z = 3 and z = 1, t = 3 / 2, beyond b.
    const float t = (Vector3Dot(n, a) + plane.d) / denominator;
    if (!std::isfinite(t)) {
        return nullptr;
    }
    Vector3Lerp(out, a, b, t);
    return &out;
}

Plane& PlaneTransform(Plane& out, const Plane& plane, const Matrix44& m) {
    const Plane unit = UnitNormalPlane(plane);
    const Vector3 n{unit.a, unit.b, unit.c};
    Vector3 point, normal;
    // With a unit normal, -d n is the plane's point nearest the origin. It is moved as a point and
    // the normal as a direction, and d is rebuilt from the two.
    Vector3MulScalar(point, n, -unit.d);
    Matrix44TransformPoint(point, point, m);
    Vector3TransformNormal(normal, n, m);
    Vector3NormalizeSafe(normal, normal);
    out = {normal.x, normal.y, normal.z, -Vector3Dot(normal, point)};
    return out;
}

// A point v maps to d v - (v . p) light, which lies on the plane after division by w. For the
// plane z = 0 and light (0, 0, 2, 1), (1, 0, 1) becomes (2, 0, 0, 1).
Matrix44& Matrix44Shadow(Matrix44& out, const Vector4& light, const Plane& plane) {
    Vector4 p;
    Vector4NormalizeSafe(p, {plane.a, plane.b, plane.c, plane.d});
    const float d = Vector4Dot(p, light);
    const float pr[4] = {p.x, p.y, p.z, p.w};
    const float lc[4] = {light.x, light.y, light.z, light.w};
    Matrix44 result;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            result.m[4 * r + c] = (r == c ? d : 0.0f) - pr[r] * lc[c];
        }
    }
    out = result;
    return out;
}

// For the plane z = 3, m[10] = -1 and m[14] = 6, so z = 1 maps to 5. A plane without a normal
// gives the identity.
Matrix44& Matrix44Reflect(Matrix44& out, const Plane& plane) {
    const Plane p = UnitNormalPlane(plane);
    const float n[3] = {p.a, p.b, p.c};
    out = Matrix44{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            out.m[4 * r + c] = (r == c ? 1.0f : 0.0f) - 2.0f * n[r] * n[c];
        }
        out.m[12 + r] = -2.0f * p.d * n[r];
    }
    out.m[15] = 1.0f;
    return out;
}
