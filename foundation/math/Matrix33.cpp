/*
 * Builds, edits and multiplies 3x3 matrices stored as nine floats in row order. The rotation
 * builders fill the whole matrix from a quaternion, three angles or an axis and angle, and none of
 * them normalises its input. Both matrix products go through one row helper, and their handling of
 * aliased arguments rests on when that helper reads and writes.
 */
#include "foundation/math/Matrix33.h"

#include <cassert>
#include <cmath>

namespace {

// Active only where assert is; with NDEBUG defined an index outside 0..2 goes straight to the
// array access.
void CheckIndex([[maybe_unused]] int i) {
    assert(i >= 0 && i < 3);
}

// out = row times b, for a row of three floats.
void MultiplyRow(const float* row, const Matrix33& b, float* out) {
    // The row is copied first because out may be the same row, as it is in
    // Matrix33MultiplyInPlace.
    const float r0 = row[0], r1 = row[1], r2 = row[2];
    for (int c = 0; c < 3; ++c) {
        out[c] = r0 * b.m[c] + r1 * b.m[3 + c] + r2 * b.m[6 + c];
    }
}

} // namespace

Matrix33& Matrix33::SetIdentity() {
    *this = {{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f}};
    return *this;
}

Matrix33& Matrix33::Assign(const Matrix33& other) {
    *this = other;
    return *this;
}

// Gives a rotation only for a unit q. With z = w = 0.7071 and x = y = 0, m[0] is 0, m[1] is -1 and
// m[3] is 1: a quarter turn about z that takes x to y.
Matrix33& Matrix33::SetFromQuaternion(const Quaternion& q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    *this = {{1.0f - 2.0f * y * y - 2.0f * z * z, 2.0f * x * y - 2.0f * z * w, 2.0f * x * z + 2.0f * y * w,
              2.0f * x * y + 2.0f * z * w, 1.0f - 2.0f * x * x - 2.0f * z * z, 2.0f * y * z - 2.0f * x * w,
              2.0f * x * z - 2.0f * y * w, 2.0f * y * z + 2.0f * x * w, 1.0f - 2.0f * x * x - 2.0f * y * y}};
    return *this;
}

// A vector is turned about z first, then x, then y.
Matrix33& Matrix33::SetRotationYXZ(AngleTurns ax, AngleTurns ay, AngleTurns az) {
    const float cx = std::cos(ax * kTurnsToRadians), sx = std::sin(ax * kTurnsToRadians);
    const float cy = std::cos(ay * kTurnsToRadians), sy = std::sin(ay * kTurnsToRadians);
    const float cz = std::cos(az * kTurnsToRadians), sz = std::sin(az * kTurnsToRadians);
    *this = {{cy * cz + sx * sy * sz, sx * sy * cz - cy * sz, sy * cx, cx * sz, cx * cz, -sx,
              sx * cy * sz - sy * cz, sx * cy * cz + sy * sz, cy * cx}};
    return *this;
}

// With axis (0, 0, 1) and angle 0.25, c = 0 and s = 1, so m[1] = -1, m[3] = 1 and m[8] = 1. An
// axis of another length gives a matrix that is not a pure rotation.
Matrix33& Matrix33::SetAxisAngleFromVector(const Vector3& axis, AngleTurns angle) {
    const float c = std::cos(angle * kTurnsToRadians), s = std::sin(angle * kTurnsToRadians);
    const float t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    *this = {{(1.0f - x * x) * c + x * x, x * y * t - s * z, x * z * t + s * y, x * y * t + s * z,
              (1.0f - y * y) * c + y * y, y * z * t - s * x, x * z * t - s * y, y * z * t + s * x,
              (1.0f - z * z) * c + z * z}};
    return *this;
}

Matrix33& Matrix33::SetAxisAngle(float x, float y, float z, AngleTurns angle) {
    return SetAxisAngleFromVector({x, y, z}, angle);
}

Matrix33& Matrix33::Transposed(Matrix33& out) const {
    out = {{m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]}};
    return out;
}

// The returned pointer refers to the row inside this matrix, so writing through it changes the
// matrix.
float* Matrix33::SetRow(int i, const Vector3& v) {
    CheckIndex(i);
    m[3 * i] = v.x;
    m[3 * i + 1] = v.y;
    m[3 * i + 2] = v.z;
    return &m[3 * i];
}

Vector3& Matrix33::GetRow(Vector3& out, int i) const {
    CheckIndex(i);
    out = {m[3 * i], m[3 * i + 1], m[3 * i + 2]};
    return out;
}

void Matrix33::SetColumn(int i, const Vector3& v) {
    CheckIndex(i);
    m[i] = v.x;
    m[i + 3] = v.y;
    m[i + 6] = v.z;
}

Vector3& Matrix33::GetColumn(Vector3& out, int i) const {
    CheckIndex(i);
    out = {m[i], m[i + 3], m[i + 6]};
    return out;
}

// The packed value 0x00030201 gives the column (16, 32, 48). The top byte is ignored, and
// components range from 0 to 4080.
void Matrix33::SetColumnFromBytes(int i, uint32_t packed) {
    SetColumn(i, {static_cast<float>((packed & 0xFF) * 16), static_cast<float>(((packed >> 8) & 0xFF) * 16),
                  static_cast<float>(((packed >> 16) & 0xFF) * 16)});
}

Vector3& Matrix33MulVector(Vector3& out, const Matrix33& m, const Vector3& v) {
    out = {m.m[0] * v.x + m.m[1] * v.y + m.m[2] * v.z, m.m[3] * v.x + m.m[4] * v.y + m.m[5] * v.z,
           m.m[6] * v.x + m.m[7] * v.y + m.m[8] * v.z};
    return out;
}

Matrix33& Matrix33Multiply(Matrix33& out, const Matrix33& a, const Matrix33& b) {
    Matrix33 product;
    for (int r = 0; r < 3; ++r) {
        MultiplyRow(&a.m[3 * r], b, &product.m[3 * r]);
    }
    // Written last, since the later rows still read a and b.
    out = product;
    return out;
}

Matrix33& Matrix33MultiplyInPlace(Matrix33& a, const Matrix33& b) {
    // If b were a, its first row would be overwritten before the second and third rows had used
    // it.
    assert(&a != &b);
    for (int r = 0; r < 3; ++r) {
        MultiplyRow(&a.m[3 * r], b, &a.m[3 * r]);
    }
    return a;
}

// The result is the true heading when a and b form a unit pair. The arc function is given the
// smaller of the two, which keeps it away from 1 and -1, where small input errors become large
// angle errors; the sign of the other selects the half circle.
AngleTurns Matrix33AngleZ(const Matrix33& m) {
    const float a = m.m[0], b = m.m[3];
    float r;
    if (std::fabs(a) > std::fabs(b)) {
        r = a >= 0.0f ? ASinTurns(b) : 0.5f - ASinTurns(b);
    } else {
        r = b >= 0.0f ? ACosTurns(a) : -ACosTurns(a);
    }
    // Folds a negative angle up: a = 0.866, b = -0.5 gives about -0.083, then 0.917.
    if (r < 0.0f) {
        r = r + (1.0f - std::trunc(r));
    }
    // A tiny negative angle plus 1 can round to exactly 1.0, which this turns into 0.
    if (r >= 1.0f) {
        r = r - std::trunc(r);
    }
    return r;
}
