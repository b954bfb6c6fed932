/*
 * Applies row-vector matrices to points and directions, multiplies them and inverts them. Points
 * go through Transform, and Project then divides by w, while directions use only the upper 3x3.
 * The determinant and the inverse both start from ComputeMinors. Results are complete before out
 * is assigned, which is what lets out be an input.
 */
#include "foundation/matrix44/Matrix44.h"

#include <cmath>

#include "foundation/matrix44/Tolerance.h"

namespace {

struct Homogeneous {
    float x, y, z, w;
};

// The input's w is an implied 1, so the fourth row is added unscaled. The returned w differs from
// 1 when the fourth column is not 0, 0, 0, 1, as with a perspective matrix.
Homogeneous Transform(const Vector3& v, const Matrix44& m) {
    const float* e = m.m;
    return {v.x * e[0] + v.y * e[4] + v.z * e[8] + e[12], v.x * e[1] + v.y * e[5] + v.z * e[9] + e[13],
            v.x * e[2] + v.y * e[6] + v.z * e[10] + e[14], v.x * e[3] + v.y * e[7] + v.z * e[11] + e[15]};
}

// The point divided by w, unless w counts as 1.
Homogeneous Project(const Vector3& v, const Matrix44& m) {
    Homogeneous p = Transform(v, m);
    // With w = 2 the point (4, 6, 8) becomes (2, 3, 4); with w = 1.000005 the components stay
    // undivided and w keeps that value.
    if (!IsNearOne(p.w)) {
        const float k = 1.0f / p.w;
        p = {p.x * k, p.y * k, p.z * k, 1.0f};
    }
    return p;
}

// 2x2 minors of rows 0-1 (s) and rows 2-3 (c), indexed by their column pairs; the determinant and the
// cofactors of the inverse are built from them.
struct Minors {
    float s01, s02, s03, s12, s13, s23;
    float c01, c02, c03, c12, c13, c23;
    float determinant;
};

Minors ComputeMinors(const Matrix44& matrix) {
    const float* a = matrix.m;
    Minors n;
    n.s01 = a[0] * a[5] - a[1] * a[4];
    n.s02 = a[0] * a[6] - a[2] * a[4];
    n.s03 = a[0] * a[7] - a[3] * a[4];
    n.s12 = a[1] * a[6] - a[2] * a[5];
    n.s13 = a[1] * a[7] - a[3] * a[5];
    n.s23 = a[2] * a[7] - a[3] * a[6];
    n.c01 = a[8] * a[13] - a[9] * a[12];
    n.c02 = a[8] * a[14] - a[10] * a[12];
    n.c03 = a[8] * a[15] - a[11] * a[12];
    n.c12 = a[9] * a[14] - a[10] * a[13];
    n.c13 = a[9] * a[15] - a[11] * a[13];
    n.c23 = a[10] * a[15] - a[11] * a[14];
    // Laplace expansion along the top two rows: each s minor meets the c minor of the other two
    // columns, and the pairs 02 and 13 take a minus sign. For diag(2, 3, 4, 1), s01 = 6 and c23 =
    // 4 are the only factors of a nonzero term, giving 24.
    n.determinant =
        n.s01 * n.c23 - n.s02 * n.c13 + n.s03 * n.c12 + n.s12 * n.c03 - n.s13 * n.c02 + n.s23 * n.c01;
    return n;
}

} // namespace

Vector3& Matrix44TransformPoint(Vector3& out, const Vector3& v, const Matrix44& m) {
    const Homogeneous p = Project(v, m);
    out = {p.x, p.y, p.z};
    return out;
}

// The length follows the scale in m, so a scale of 2 doubles it; PlaneTransform normalises
// afterwards for that reason.
Vector3& Vector3TransformNormal(Vector3& out, const Vector3& v, const Matrix44& m) {
    const float* e = m.m;
    out = {v.x * e[0] + v.y * e[4] + v.z * e[8], v.x * e[1] + v.y * e[5] + v.z * e[9],
           v.x * e[2] + v.y * e[6] + v.z * e[10]};
    return out;
}

Vector2& Matrix44ProjectPoint2D(Vector2& out, const Vector3& point, const Matrix44& m) {
    const Homogeneous p = Project(point, m);
    out = {p.x, p.y};
    return out;
}

float Matrix44Determinant(const Matrix44& m) {
    return ComputeMinors(m).determinant;
}

void Matrix44Multiply(Matrix44& out, const Matrix44& a, const Matrix44& b) {
    // An element needs a whole row of a and a whole column of b, so writing straight into out
    // would spoil later sums when out is an input.
    Matrix44 product;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            product.m[4 * r + c] = a.m[4 * r] * b.m[c] + a.m[4 * r + 1] * b.m[4 + c] +
                                   a.m[4 * r + 2] * b.m[8 + c] + a.m[4 * r + 3] * b.m[12 + c];
        }
    }
    out = product;
}

Matrix44* Matrix44Inverse(Matrix44& out, float* det, const Matrix44& m) {
    const Minors n = ComputeMinors(m);
    if (det != nullptr) {
        *det = n.determinant;
    }
    // Testing the reciprocal catches a zero or NaN determinant and also one so small that 1 /
    // determinant overflows. A small determinant such as 1e-12 still passes.
    const float k = 1.0f / n.determinant;
    if (!std::isfinite(k)) {
        return nullptr;
    }
    const float* a = m.m;
    // This is the transposed cofactor matrix times k. In each row the first two elements use the c
    // minors and the last two the s minors. For diag(2, 3, 4, 1), the first element is 3 * 4 / 24
    // = 0.5.
    const Matrix44 inverse{{
        (a[5] * n.c23 - a[6] * n.c13 + a[7] * n.c12) * k,
        (-a[1] * n.c23 + a[2] * n.c13 - a[3] * n.c12) * k,
        (a[13] * n.s23 - a[14] * n.s13 + a[15] * n.s12) * k,
        (-a[9] * n.s23 + a[10] * n.s13 - a[11] * n.s12) * k,
        (-a[4] * n.c23 + a[6] * n.c03 - a[7] * n.c02) * k,
        (a[0] * n.c23 - a[2] * n.c03 + a[3] * n.c02) * k,
        (-a[12] * n.s23 + a[14] * n.s03 - a[15] * n.s02) * k,
        (a[8] * n.s23 - a[10] * n.s03 + a[11] * n.s02) * k,
        (a[4] * n.c13 - a[5] * n.c03 + a[7] * n.c01) * k,
        (-a[0] * n.c13 + a[1] * n.c03 - a[3] * n.c01) * k,
        (a[12] * n.s13 - a[13] * n.s03 + a[15] * n.s01) * k,
        (-a[8] * n.s13 + a[9] * n.s03 - a[11] * n.s01) * k,
        (-a[4] * n.c12 + a[5] * n.c02 - a[6] * n.c01) * k,
        (a[0] * n.c12 - a[1] * n.c02 + a[2] * n.c01) * k,
        (-a[12] * n.s12 + a[13] * n.s02 - a[14] * n.s01) * k,
        (a[8] * n.s12 - a[9] * n.s02 + a[10] * n.s01) * k,
    }};
    out = inverse;
    return &out;
}
