/*
 * Fills row-vector matrices for rotations, views, projections and affine motion. The left-handed
 * and right-handed functions differ only in a flag passed to shared helpers, which choose the
 * signs from it. The projection helpers are layered: the centred form clears the matrix and sets
 * scales and depth, and the off-centre form then adds its offsets, so that order must stay.
 * Quaternion rotations all pass through Matrix44FromQuaternion, and the affine builder chains its
 * steps with Matrix44Multiply.
 */
#include "foundation/matrix44/Matrix44Builders.h"

#include <cmath>

#include "foundation/math/Matrix33.h"
#include "foundation/matrix44/QuatRadians.h"
#include "foundation/matrix44/Vector4.h"

namespace {

constexpr Matrix44 kIdentity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
constexpr Matrix44 kZero{};

Matrix44 Translation(const Vector3& t) {
    Matrix44 m = kIdentity;
    m.m[12] = t.x;
    m.m[13] = t.y;
    m.m[14] = t.z;
    return m;
}

// Sets cosine and sine on the given elements of the identity.
Matrix44& PlaneRotation(Matrix44& out, float angle, int cos0, int sin, int minusSin, int cos1) {
    const float c = std::cos(angle), s = std::sin(angle);
    out = kIdentity;
    out.m[cos0] = c;
    out.m[sin] = s;
    out.m[minusSin] = -s;
    out.m[cos1] = c;
    return out;
}

// The view axes go into the columns, because a row vector takes its dot product with each column.
// The last row holds minus the eye's coordinate on each axis, so the eye lands on the origin.
// Right-handed, with eye (0, 0, 5), target at the origin and up (0, 1, 0), the axes are those of
// the world and m[14] = -5, so the target ends at z = -5, in front of the viewer.
Matrix44& LookAt(Matrix44& out, const Vector3& eye, const Vector3& at, const Vector3& up, bool rightHanded) {
    Vector3 z, x, y;
    if (rightHanded) {
        Vector3Subtract(z, eye, at);
    } else {
        Vector3Subtract(z, at, eye);
    }
    Vector3NormalizeSafe(z, z);
    // If up is parallel to z, or eye equals at, this product is zero; x and y then become zero and
    // the matrix has no inverse.
    Vector3Cross(x, up, z);
    Vector3NormalizeSafe(x, x);
    // No normalising is needed here, since z and x are already perpendicular unit vectors.
    Vector3Cross(y, z, x);
    out = {{x.x, y.x, z.x, 0.0f, x.y, y.y, z.y, 0.0f, x.z, y.z, z.z, 0.0f, -Vector3Dot(x, eye),
            -Vector3Dot(y, eye), -Vector3Dot(z, eye), 1.0f}};
    return out;
}

// The depth column of the perspective builders; every other element is left as it is.
void SetPerspectiveDepth(Matrix44& out, float zNear, float zFar, bool rightHanded) {
    // The viewer looks along -z, so m[11] = -1 makes w = -z. Depth runs from 0 at the near plane
    // to 1 at the far plane: with zNear = 1 and zFar = 5, m[10] and m[14] are both -1.25, so z =
    // -1 gives 0 / 1 and z = -5 gives 5 / 5.
    if (rightHanded) {
        out.m[10] = zFar / (zNear - zFar);
        out.m[11] = -1.0f;
        out.m[14] = zNear * zFar / (zNear - zFar);
    } else {
        // Here w = z. With zNear = 1 and zFar = 5, m[10] = 1.25 and m[14] = -1.25, so z = 1 gives
        // depth 0 and z = 5 gives 5 / 5 = 1.
        out.m[10] = zFar / (zFar - zNear);
        out.m[11] = 1.0f;
        out.m[14] = -zNear * zFar / (zFar - zNear);
    }
}

Matrix44& Perspective(Matrix44& out, float xScale, float yScale, float zNear, float zFar, bool rightHanded) {
    // SetPerspectiveDepth writes only three elements, so the rest must be cleared first. m[15] has
    // to stay 0 so that w depends on z alone.
    out = kZero;
    out.m[0] = xScale;
    out.m[5] = yScale;
    SetPerspectiveDepth(out, zNear, zFar, rightHanded);
    return out;
}

Matrix44& PerspectiveOffCenter(Matrix44& out, float left, float right, float bottom, float top, float zNear,
                               float zFar, bool rightHanded) {
    // This call must come first, because it zeroes m[8] and m[9].
    Perspective(out, 2.0f * zNear / (right - left), 2.0f * zNear / (top - bottom), zNear, zFar, rightHanded);
    // m[8] and m[9] are multiplied by z, while the divisor is -z right-handed and z left-handed,
    // so the sign changes with it. Right-handed with left = 0, right = 2 and zNear = 1, m[0] and
    // m[8] are 1; at z = -1, x = 0 maps to -1 and x = 2 to 1.
    const float sign = rightHanded ? 1.0f : -1.0f;
    out.m[8] = sign * ((left + right) / (right - left));
    out.m[9] = sign * ((top + bottom) / (top - bottom));
    return out;
}

Matrix44& Ortho(Matrix44& out, float xScale, float yScale, float zNear, float zFar, bool rightHanded) {
    out = kZero;
    out.m[0] = xScale;
    out.m[5] = yScale;
    // Depth is linear in z because w stays 1. Right-handed with zNear = 1 and zFar = 5, m[10] and
    // m[14] are -0.25, so z = -1 gives 0 and z = -5 gives 1.
    if (rightHanded) {
        out.m[10] = 1.0f / (zNear - zFar);
        out.m[14] = zNear / (zNear - zFar);
    } else {
        out.m[10] = 1.0f / (zFar - zNear);
        out.m[14] = -zNear / (zFar - zNear);
    }
    out.m[15] = 1.0f;
    return out;
}

Matrix44& OrthoOffCenter(Matrix44& out, float left, float right, float bottom, float top, float zNear,
                         float zFar, bool rightHanded) {
    Ortho(out, 2.0f / (right - left), 2.0f / (top - bottom), zNear, zFar, rightHanded);
    // The offset is a plain translation independent of z, so it needs no sign for handedness. With
    // left = 0 and right = 4 the scale is 0.5 and m[12] = -1, so x = 0 maps to -1 and x = 4 to 1.
    out.m[12] = -(left + right) / (right - left);
    out.m[13] = -(top + bottom) / (top - bottom);
    return out;
}

} // namespace

// A quarter turn carries (0, 1, 0) to (0, 0, 1).
Matrix44& Matrix44RotationX(Matrix44& out, float angle) {
    return PlaneRotation(out, angle, 5, 6, 9, 10);
}

// The positive sine goes below the diagonal, to m[8], unlike in the X and Z rotations. A quarter
// turn carries (0, 0, 1) to (1, 0, 0).
Matrix44& Matrix44RotationY(Matrix44& out, float angle) {
    return PlaneRotation(out, angle, 0, 8, 2, 10);
}

// A quarter turn carries (1, 0, 0) to (0, 1, 0).
Matrix44& Matrix44RotationZ(Matrix44& out, float angle) {
    return PlaneRotation(out, angle, 0, 1, 4, 5);
}

Matrix44& Matrix44RotationAxis(Matrix44& out, const Vector3& axis, float angle) {
    Vector3 n;
    Vector3NormalizeSafe(n, axis);
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    const float x = n.x, y = n.y, z = n.z;
    // Rodrigues' formula laid out for row vectors; axis (0, 0, 1) gives the same elements as
    // Matrix44RotationZ. An axis too short to normalise becomes zero, which leaves cos(angle) on
    // the first three diagonal elements.
    out = {{x * x * t + c, x * y * t + s * z, x * z * t - s * y, 0.0f, x * y * t - s * z, y * y * t + c,
            y * z * t + s * x, 0.0f, x * z * t + s * y, y * z * t - s * x, z * z * t + c, 0.0f, 0.0f, 0.0f,
            0.0f, 1.0f}};
    return out;
}

Matrix44& Matrix44FromQuaternion(Matrix44& out, const Quaternion& q) {
    Matrix33 rotation;
    rotation.SetFromQuaternion(q);
    out = kIdentity;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Row and column are swapped on reading: m[1] of the result comes from rotation.m[3].
            out.m[4 * r + c] = rotation.m[3 * c + r];
        }
    }
    return out;
}

Matrix44& Matrix44FromYawPitchRoll(Matrix44& out, float yaw, float pitch, float roll) {
    Quaternion q;
    QuatFromYawPitchRoll(q, yaw, pitch, roll);
    return Matrix44FromQuaternion(out, q);
}

// Each multiplication puts the new step on the right, so it acts after the earlier ones. The scale
// is about the origin even when centre is given: with s = 2, centre (1, 0, 0) and a half turn
// about z, the point (1, 0, 0) goes to (2, 0, 0), (1, 0, 0), (-1, 0, 0) and finally (0, 0, 0).
Matrix44& Matrix44AffineTransform(Matrix44& out, float s, const Vector3* centre, const Quaternion* rotation,
                                  const Vector3* translation) {
    Matrix44 result = kIdentity;
    result.m[0] = result.m[5] = result.m[10] = s;
    if (rotation != nullptr) {
        // The centre matters only for the rotation, so it is ignored when rotation is null.
        if (centre != nullptr) {
            Vector3 back;
            Vector3Negate(back, *centre);
            Matrix44Multiply(result, result, Translation(back));
        }
        Matrix44 turn;
        Matrix44FromQuaternion(turn, *rotation);
        Matrix44Multiply(result, result, turn);
        if (centre != nullptr) {
            Matrix44Multiply(result, result, Translation(*centre));
        }
    }
    if (translation != nullptr) {
        Matrix44Multiply(result, result, Translation(*translation));
    }
    out = result;
    return out;
}

Matrix44& Matrix44LookAtRightHanded(Matrix44& out, const Vector3& eye, const Vector3& at, const Vector3& up) {
    return LookAt(out, eye, at, up, true);
}

Matrix44& Matrix44LookAtLeftHanded(Matrix44& out, const Vector3& eye, const Vector3& at, const Vector3& up) {
    return LookAt(out, eye, at, up, false);
}

// The width and height are measured on the near plane: with width = 2 and zNear = 1 the x scale is
// 1, so x = 1 at z = -1 maps to the edge value 1.
Matrix44& Matrix44PerspectiveRightHanded(Matrix44& out, float width, float height, float zNear, float zFar) {
    return Perspective(out, 2.0f * zNear / width, 2.0f * zNear / height, zNear, zFar, true);
}

Matrix44& Matrix44PerspectiveLeftHanded(Matrix44& out, float width, float height, float zNear, float zFar) {
    return Perspective(out, 2.0f * zNear / width, 2.0f * zNear / height, zNear, zFar, false);
}

// The aspect multiplies the x scale, so it is height over width: a 16:9 view needs 0.5625. A fov
// of a quarter turn gives ys = 1, and a fov of 0 divides by zero.
Matrix44& Matrix44PerspectiveFovRightHanded(Matrix44& out, float fov, float aspect, float zNear, float zFar) {
    const float ys = std::cos(fov / 2.0f) / std::sin(fov / 2.0f);
    return Perspective(out, aspect * ys, ys, zNear, zFar, true);
}

Matrix44& Matrix44PerspectiveFovLeftHanded(Matrix44& out, float fov, float aspect, float zNear, float zFar) {
    const float ys = std::cos(fov / 2.0f) / std::sin(fov / 2.0f);
    return Perspective(out, aspect * ys, ys, zNear, zFar, false);
}

Matrix44& Matrix44PerspectiveOffCenterRightHanded(Matrix44& out, float left, float right, float bottom,
                                                  float top, float zNear, float zFar) {
    return PerspectiveOffCenter(out, left, right, bottom, top, zNear, zFar, true);
}

Matrix44& Matrix44PerspectiveOffCenterLeftHanded(Matrix44& out, float left, float right, float bottom,
                                                 float top, float zNear, float zFar) {
    return PerspectiveOffCenter(out, left, right, bottom, top, zNear, zFar, false);
}

Matrix44& Matrix44OrthoRightHanded(Matrix44& out, float width, float height, float zNear, float zFar) {
    return Ortho(out, 2.0f / width, 2.0f / height, zNear, zFar, true);
}

Matrix44& Matrix44OrthoLeftHanded(Matrix44& out, float width, float height, float zNear, float zFar) {
    return Ortho(out, 2.0f / width, 2.0f / height, zNear, zFar, false);
}

Matrix44& Matrix44OrthoOffCenterRightHanded(Matrix44& out, float left, float right, float bottom, float top,
                                            float zNear, float zFar) {
    return OrthoOffCenter(out, left, right, bottom, top, zNear, zFar, true);
}

Matrix44& Matrix44OrthoOffCenterLeftHanded(Matrix44& out, float left, float right, float bottom, float top,
                                           float zNear, float zFar) {
    return OrthoOffCenter(out, left, right, bottom, top, zNear, zFar, false);
}
