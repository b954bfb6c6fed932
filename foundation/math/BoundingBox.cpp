/*
 * Tests two boxes for overlap, either directly along shared axes or with each box placed by its
 * own pose. The posed test looks for a separating axis among 15 candidates and returns 0 at the
 * first that shows a gap, 1 when none does. In both tests boxes that just touch count as
 * overlapping.
 */
#include "foundation/math/BoundingBox.h"

#include <cmath>

namespace {

struct BoxExtent {
    Vector3 centre;
    float half[3];
};

// A box from 2 to 6 on x gets centre 4 and half size 2.
BoxExtent Extent(const BoundingBox& box) {
    Vector3 sum, size;
    Vector3Add(sum, box.min, box.max);
    Vector3Subtract(size, box.max, box.min);
    BoxExtent extent;
    Vector3MulScalar(extent.centre, sum, 0.5f);
    extent.half[0] = size.x * 0.5f;
    extent.half[1] = size.y * 0.5f;
    extent.half[2] = size.z * 0.5f;
    return extent;
}

} // namespace

BoundingBox& BoundingBox::Assign(const BoundingBox& b) {
    *this = b;
    return *this;
}

int BoundingBoxOverlap(const BoundingBox& a, const BoundingBox& b) {
    if (a.min.x > b.max.x || b.min.x > a.max.x || a.min.y > b.max.y || b.min.y > a.max.y ||
        a.min.z > b.max.z || b.min.z > a.max.z) {
        return 0;
    }
    return 1;
}

int OrientedBoxOverlap(const ObjectTransform& poseA, const BoundingBox& boxA, const ObjectTransform& poseB,
                       const BoundingBox& boxB) {
    const BoxExtent extentA = Extent(boxA), extentB = Extent(boxB);
    const float* a = extentA.half;
    const float* b = extentB.half;
    Vector3 centreA, centreB, d;
    ObjectTransformPoint(centreA, poseA, extentA.centre);
    ObjectTransformPoint(centreB, poseB, extentB.centre);
    Vector3Subtract(d, centreB, centreA);

    Vector3 axisA[3], axisB[3];
    for (int i = 0; i < 3; ++i) {
        // The columns serve as the box's axes; the formulas below need them perpendicular and of
        // unit length, so the rotation must carry no scale.
        poseA.rotation.GetColumn(axisA[i], i);
        poseB.rotation.GetColumn(axisB[i], i);
    }
    float c[3][3], absC[3][3], tA[3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            c[i][j] = Vector3Dot(axisA[i], axisB[j]);
            absC[i][j] = std::fabs(c[i][j]);
        }
        tA[i] = Vector3Dot(axisA[i], d);
    }

    for (int i = 0; i < 3; ++i) {
        // A's own axes. With the boxes aligned and half sizes 1 and 2 on this axis, a centre
        // distance above 3 is a gap.
        if (std::fabs(tA[i]) > a[i] + absC[i][0] * b[0] + absC[i][1] * b[1] + absC[i][2] * b[2]) {
            return 0;
        }
    }
    for (int j = 0; j < 3; ++j) {
        // B's own axes, with the roles swapped: absC is read by column to give A's reach along
        // axis j.
        if (std::fabs(Vector3Dot(axisB[j], d)) >
            absC[0][j] * a[0] + absC[1][j] * a[1] + absC[2][j] * a[2] + b[j]) {
            return 0;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The candidate axis is the cross product of A's axis i and B's axis j, which finds
            // gaps between edges that no face axis shows.
            const float projection = std::fabs(tA[i2] * c[i1][j] - tA[i1] * c[i2][j]);
            const float radius =
                a[i1] * absC[i2][j] + a[i2] * absC[i1][j] + b[j1] * absC[i][j2] + b[j2] * absC[i][j1];
            // For exactly parallel axes both sides are 0, and the strict comparison leaves the
            // decision to the face axes.
            if (projection > radius) {
                return 0;
            }
        }
    }
    return 1;
}
