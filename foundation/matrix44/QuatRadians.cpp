/*
 * Converts between quaternions and matrices, angles or axes, and interpolates rotations. The angle
 * and axis builders work with half angles. QuatSlerpRadians is the core of the interpolation:
 * QuatSquad and QuatBarycentric each run it twice on the inputs and once more on the two results.
 */
#include "foundation/matrix44/QuatRadians.h"

#include <cmath>

#include "foundation/matrix44/Tolerance.h"
#include "foundation/matrix44/Vector4.h"

Quaternion& QuatFromMatrix44(Quaternion& out, const Matrix44& matrix) {
    const float* m = matrix.m;
    const float trace = m[0] + m[5] + m[10];
    Quaternion q;
    // Each branch takes a square root for one component and divides by it to get the others, so
    // the choice keeps that divisor away from zero. The identity has trace 3, so s = 2 and w = 1.
    // A half turn about x has trace -1, where this branch would divide by zero; the next one finds
    // s = 2 and x = 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f), k = 0.5f / s;
        q = {(m[6] - m[9]) * k, (m[8] - m[2]) * k, (m[1] - m[4]) * k, 0.5f * s};
    } else if (m[0] >= m[5] && m[0] >= m[10]) {
        const float s = std::sqrt(1.0f + m[0] - m[5] - m[10]), k = 0.5f / s;
        q = {0.5f * s, (m[1] + m[4]) * k, (m[2] + m[8]) * k, (m[6] - m[9]) * k};
    } else if (m[5] >= m[10]) {
        const float s = std::sqrt(1.0f + m[5] - m[0] - m[10]), k = 0.5f / s;
        q = {(m[1] + m[4]) * k, 0.5f * s, (m[6] + m[9]) * k, (m[8] - m[2]) * k};
    } else {
        const float s = std::sqrt(1.0f + m[10] - m[0] - m[5]), k = 0.5f / s;
        q = {(m[2] + m[8]) * k, (m[6] + m[9]) * k, 0.5f * s, (m[1] - m[4]) * k};
    }
    out = q;
    return out;
}

Quaternion& QuatFromYawPitchRoll(Quaternion& out, float yaw, float pitch, float roll) {
    const Quaternion qYaw{0.0f, std::sin(yaw / 2.0f), 0.0f, std::cos(yaw / 2.0f)};
    const Quaternion qPitch{std::sin(pitch / 2.0f), 0.0f, 0.0f, std::cos(pitch / 2.0f)};
    const Quaternion qRoll{0.0f, 0.0f, std::sin(roll / 2.0f), std::cos(roll / 2.0f)};
    Quaternion q;
    // The factors are multiplied as yaw, pitch, roll, the reverse of the order in which the turns
    // act.
    QuaternionMultiply(q, qYaw, qPitch);
    QuaternionMultiply(q, q, qRoll);
    out = q;
    return out;
}

// An axis too short to normalise leaves (0, 0, 0, cos(angle / 2)).
Quaternion& QuatFromAxisAngle(Quaternion& out, const Vector3& axis, float angle) {
    Vector3 n;
    Vector3NormalizeSafe(n, axis);
    const float s = std::sin(angle / 2.0f);
    out = {n.x * s, n.y * s, n.z * s, std::cos(angle / 2.0f)};
    return out;
}

void QuatToAxisAngle(const Quaternion& q, Vector3* axis, float* angle) {
    const float lengthSquared = QuaternionDot(q, q);
    Vector3 resultAxis{1.0f, 0.0f, 0.0f};
    float resultAngle = 0.0f;
    if (!(lengthSquared < kZeroLengthSquared)) {
        const float length = std::sqrt(lengthSquared);
        resultAxis = {q.x / length, q.y / length, q.z / length};
        // q.w enters acos undivided, so the angle holds for unit quaternions: w = 0.5 gives 2 *
        // 1.0472 = 2.0944.
        resultAngle = 2.0f * std::acos(q.w);
    }
    if (axis != nullptr) {
        *axis = resultAxis;
    }
    if (angle != nullptr) {
        *angle = resultAngle;
    }
}

// Only x, y and z are read; q.w is ignored. A vector part (0, 0, pi / 2) gives about (0, 0, 1, 0).
Quaternion& QuatExp(Quaternion& out, const Quaternion& q) {
    const float angle = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    const float s = std::sin(angle);
    Quaternion result{q.x, q.y, q.z, std::cos(angle)};
    // A zero vector part would make s / angle 0 / 0. For tiny angles the ratio is close to 1, so
    // x, y and z can stay unscaled.
    if (std::fabs(s) >= kUnitTolerance) {
        const float k = s / angle;
        result = {q.x * k, q.y * k, q.z * k, result.w};
    }
    out = result;
    return out;
}

void QuatConjugate(Quaternion& out, const Quaternion& q) {
    QuaternionConjugate(out, q);
}

Quaternion& QuatInverse(Quaternion& out, const Quaternion& q) {
    const float lengthSquared = QuaternionDot(q, q);
    if (lengthSquared < kZeroLengthSquared) {
        out = {0.0f, 0.0f, 0.0f, 0.0f};
        return out;
    }
    // The squared length was taken before this write, so out may be q. The conjugate is the
    // inverse for unit length; otherwise the division completes it: (0, 0, 0, 2) has squared
    // length 4 and gives w = 0.5.
    QuaternionConjugate(out, q);
    if (!IsNearOne(lengthSquared)) {
        out = {out.x / lengthSquared, out.y / lengthSquared, out.z / lengthSquared, out.w / lengthSquared};
    }
    return out;
}

Quaternion& QuatSlerpRadians(Quaternion& out, const Quaternion& q0, const Quaternion& q1, float t) {
    const float c = QuaternionDot(q0, q1);
    // q and -q are the same rotation, so a negative dot product is handled by negating the weight
    // of q1, which selects the shorter arc.
    const float sign = c < 0.0f ? -1.0f : 1.0f;
    const float absC = std::fabs(c);
    float k0 = 1.0f - t, k1 = t;
    // For nearly equal rotations sinTheta approaches zero, so the linear weights are kept. The
    // test also keeps a dot product rounded above 1 away from the square root. For perpendicular
    // quaternions and t = 0.5, theta is pi / 2 and both weights are about 0.7071.
    if (1.0f - absC > kUnitTolerance) {
        const float theta = std::atan2(std::sqrt(1.0f - c * c), absC);
        const float sinTheta = std::sin(theta);
        k0 = std::sin((1.0f - t) * theta) / sinTheta;
        k1 = std::sin(t * theta) / sinTheta;
    }
    k1 *= sign;
    out = {k0 * q0.x + k1 * q1.x, k0 * q0.y + k1 * q1.y, k0 * q0.z + k1 * q1.z, k0 * q0.w + k1 * q1.w};
    return out;
}

Quaternion& QuatSquad(Quaternion& out, const Quaternion& q1, const Quaternion& a, const Quaternion& b,
                      const Quaternion& q2, float t) {
    Quaternion outer, inner;
    QuatSlerpRadians(outer, q1, q2, t);
    QuatSlerpRadians(inner, a, b, t);
    // The blend weight is 0 at both ends and 0.5 at t = 0.5, so a and b bend the middle of the
    // curve while it still starts at q1 and ends at q2, up to sign.
    return QuatSlerpRadians(out, outer, inner, 2.0f * t * (1.0f - t));
}

Quaternion& QuatBarycentric(Quaternion& out, const Quaternion& q1, const Quaternion& q2, const Quaternion& q3,
                            float f, float g) {
    const float sum = f + g;
    // The ratio g / sum below needs a nonzero sum. Opposite weights such as f = 0.5 and g = -0.5
    // also end here and give q1.
    if (IsNearZero(sum)) {
        out = q1;
        return out;
    }
    Quaternion toSecond, toThird;
    QuatSlerpRadians(toSecond, q1, q2, sum);
    QuatSlerpRadians(toThird, q1, q3, sum);
    // With f = g = 0.25, both intermediates lie halfway from q1 and are then blended with weight
    // 0.25 / 0.5 = 0.5.
    return QuatSlerpRadians(out, toSecond, toThird, g / sum);
}
