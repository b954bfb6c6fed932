/*
 * Implements quaternion arithmetic and the interpolation of rotations. Each operation builds its
 * result as a whole before storing it, which lets the in-place forms pass one object as both input
 * and output. Both interpolations pick the shorter arc, compute two weights and blend the end
 * points with them. Lengths are not checked for zero before dividing, so normalising needs a
 * nonzero quaternion.
 */
#include "foundation/math/Quaternion.h"

#include <cmath>

namespace {

// The weights need not add up to 1. Returning by value keeps the inputs intact until the caller
// stores the result.
Quaternion Blend(const Quaternion& a, float ka, const Quaternion& b, float kb) {
    return {a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb, a.w * ka + b.w * kb};
}

} // namespace

Quaternion& QuaternionSetIdentity(Quaternion& q) {
    q = {0.0f, 0.0f, 0.0f, 1.0f};
    return q;
}

Quaternion& QuaternionAdd(Quaternion& out, const Quaternion& a, const Quaternion& b) {
    out = {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    return out;
}

Quaternion& QuaternionSubtract(Quaternion& out, const Quaternion& a, const Quaternion& b) {
    out = {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    return out;
}

Quaternion& QuaternionAddInPlace(Quaternion& a, const Quaternion& b) {
    return QuaternionAdd(a, a, b);
}

Quaternion& QuaternionSubtractInPlace(Quaternion& a, const Quaternion& b) {
    return QuaternionSubtract(a, a, b);
}

Quaternion& QuaternionNegate(Quaternion& out, const Quaternion& q) {
    out = {-q.x, -q.y, -q.z, -q.w};
    return out;
}

// For a unit quaternion this is the inverse rotation.
Quaternion& QuaternionConjugate(Quaternion& out, const Quaternion& q) {
    out = {-q.x, -q.y, -q.z, q.w};
    return out;
}

Quaternion& QuaternionMulScalar(Quaternion& out, const Quaternion& q, float s) {
    out = {q.x * s, q.y * s, q.z * s, q.w * s};
    return out;
}

Quaternion& ScalarMulQuaternion(Quaternion& out, float s, const Quaternion& q) {
    out = {s * q.x, s * q.y, s * q.z, s * q.w};
    return out;
}

Quaternion& QuaternionScaleInPlace(Quaternion& q, float s) {
    return QuaternionMulScalar(q, q, s);
}

// The vector part is a x b + a.w b + b.w a. As a rotation b acts first, then a, and order matters:
// unit x times unit y gives +z, the reverse gives -z.
Quaternion& QuaternionMultiply(Quaternion& out, const Quaternion& a, const Quaternion& b) {
    out = {(a.y * b.z - a.z * b.y) + a.w * b.x + b.w * a.x, (a.z * b.x - a.x * b.z) + a.w * b.y + b.w * a.y,
           (a.x * b.y - a.y * b.x) + a.w * b.z + b.w * a.z, a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z)};
    return out;
}

Quaternion& QuaternionMultiplyInPlace(Quaternion& a, const Quaternion& b) {
    return QuaternionMultiply(a, a, b);
}

float QuaternionDot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float QuaternionLength(const Quaternion& q) {
    return static_cast<float>(SquareRoot(QuaternionDot(q, q)));
}

Quaternion& QuaternionNormalize(Quaternion& out, const Quaternion& q) {
    return QuaternionMulScalar(out, q, 1.0f / QuaternionLength(q));
}

// The result has unit length even when q does not: (0, 0, 0, 2) gives (0, 0, 0, 1), where an
// algebraic inverse would have w = 0.5.
Quaternion& QuaternionNormalizedInverse(Quaternion& out, const Quaternion& q) {
    const float k = 1.0f / QuaternionLength(q);
    out = {-q.x * k, -q.y * k, -q.z * k, q.w * k};
    return out;
}

Quaternion& QuaternionFromRotationVector(Quaternion& out, const Vector3& v) {
    const float length = std::sqrt(Vector3LengthSquared(v));
    // Protects the division by length below, where the zero vector has no direction.
    if (std::fabs(length) < 0.001f) {
        return QuaternionSetIdentity(out);
    }
    // A quaternion holds the half angle. For v = (0, 0, 0.25), half is 0.7854 and k is 2.828,
    // giving (0, 0, 0.7071, 0.7071).
    const float half = 0.5f * length * kTurnsToRadians;
    const float k = std::sin(half) / length;
    out = {v.x * k, v.y * k, v.z * k, std::cos(half)};
    return out;
}

Quaternion& QuaternionSlerp(Quaternion& out, const Quaternion& q0, const Quaternion& q1, float t) {
    float c = QuaternionDot(q0, q1);
    Quaternion end = q1;
    // q1 and -q1 are the same rotation, so flipping the sign selects the shorter way without
    // changing the end orientation.
    if (c < 0.0f) {
        QuaternionNegate(end, q1);
        c = -c;
    }
    // Rounding can lift the dot product above 1, and the root below would then be NaN.
    if (c > 1.0f) {
        c = 1.0f;
    }
    const double s = SquareRoot(1.0f - c * c);
    // Near c = 1 the sine s approaches 0 and cannot be divided by, so close pairs take the
    // normalised linear blend instead.
    if (c < 0.9f) {
        const double theta = std::atan2(s, static_cast<double>(c));
        // Radians go to turns and back, so a is theta t apart from rounding.
        const double a = theta * 0.15915493866300567 * t * kTurnsToRadians;
        const double k1 = std::sin(a) / s;
        // Equals sin(theta - a) / sin(theta): the weights are 1 and 0 at t = 0, and 0 and 1 at t =
        // 1.
        const double k0 = std::cos(a) - k1 * c;
        return QuaternionNormalize(out, Blend(q0, static_cast<float>(k0), end, static_cast<float>(k1)));
    }
    return QuaternionNormalize(out, Blend(q0, 1.0f - t, end, t));
}

// The flip is decided by cosAngle, not by a fresh dot product, so the supplied values must belong
// to this q0 and q1; they can be reused for every t of the pair.
Quaternion& QuaternionSlerpPrecomputed(Quaternion& out, float t, AngleTurns angle, float cosAngle,
                                       float invSinAngle, const Quaternion& q0, const Quaternion& q1) {
    Quaternion end = q1;
    float c = cosAngle;
    if (cosAngle < 0.0f) {
        QuaternionNegate(end, q1);
        c = -cosAngle;
    }
    if (invSinAngle != 0.0f) {
        const float a = t * angle * kTurnsToRadians;
        const float k1 = std::sin(a) * invSinAngle;
        const float k0 = std::cos(a) - k1 * c;
        return QuaternionNormalize(out, Blend(q0, k0, end, k1));
    }
    out = Blend(q0, 1.0f - t, end, t);
    return out;
}
