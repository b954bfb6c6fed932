/*
 * Finds where a segment meets a box by narrowing a parameter range [tEnter, tExit] one face at a
 * time. The oriented test moves the segment into the box's local space, starts the range at [0, 1]
 * and hands it through the axis clips, which stop at the first empty range.
 */
#include "foundation/math/LineSegment.h"

namespace {

// Both planes of one axis; q is the start relative to the box centre, h the half extent.
int ClipAxis(float q, float delta, float h, float& tEnter, float& tExit) {
    // The faces ask for q + delta t >= -h and q + delta t <= h. With q = -3, delta = 8, h = 1 the
    // first call raises tEnter to 2/8 = 0.25 and the second lowers tExit to -4/-8 = 0.5.
    return ClipSlab(delta, -q - h, tEnter, tExit) && ClipSlab(-delta, q - h, tEnter, tExit) ? 1 : 0;
}

} // namespace

// Keeps the t for which denominator t >= numerator: a positive denominator can raise tEnter, a
// negative one can lower tExit.
int ClipSlab(float denominator, float numerator, float& tEnter, float& tExit) {
    if (denominator > 0.0f) {
        if (numerator > denominator * tExit) {
            return 0;
        }
        if (numerator > denominator * tEnter) {
            tEnter = numerator / denominator;
        }
        return 1;
    }
    if (denominator < 0.0f) {
        if (numerator > denominator * tEnter) {
            return 0;
        }
        if (numerator > denominator * tExit) {
            tExit = numerator / denominator;
        }
        return 1;
    }
    // A segment parallel to the face satisfies the condition at every t or at none.
    return numerator > 0.0f ? 0 : 1;
}

int SegmentBoxClip(const Vector3& start, const Vector3& delta, float minX, float minY, float minZ, float maxX,
                   float maxY, float maxZ, float& tEnter, float& tExit) {
    const float hx = (maxX - minX) * 0.5f, hy = (maxY - minY) * 0.5f, hz = (maxZ - minZ) * 0.5f;
    const float qx = start.x - (minX + hx), qy = start.y - (minY + hy), qz = start.z - (minZ + hz);
    return ClipAxis(qx, delta.x, hx, tEnter, tExit) && ClipAxis(qy, delta.y, hy, tEnter, tExit) &&
                   ClipAxis(qz, delta.z, hz, tEnter, tExit)
               ? 1
               : 0;
}

int SegmentOrientedBoxHit(const BoundingBox& box, const ObjectTransform& boxPose, const LineSegment& segment,
                          float& fraction) {
    Vector3 offset;
    Vector3Subtract(offset, segment.start, boxPose.position);
    Vector3 axis[3];
    for (int i = 0; i < 3; ++i) {
        boxPose.rotation.GetColumn(axis[i], i);
    }
    // Dotting with the columns applies the transposed rotation, which undoes the pose only if the
    // columns are orthonormal. Fractions along the segment are the same in both spaces.
    const Vector3 q{Vector3Dot(offset, axis[0]), Vector3Dot(offset, axis[1]), Vector3Dot(offset, axis[2])};
    const Vector3 v{Vector3Dot(segment.delta, axis[0]), Vector3Dot(segment.delta, axis[1]),
                    Vector3Dot(segment.delta, axis[2])};
    float tEnter = 0.0f, tExit = 1.0f;
    if (!SegmentBoxClip(q, v, box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z, tEnter,
                        tExit)) {
        fraction = -1.0f;
        return 0;
    }
    // A start inside or on the surface leaves tEnter at 0, so the exit is tried next.
    if (tEnter > 0.0f) {
        fraction = tEnter;
    } else if (tExit < 1.0f) {
        fraction = tExit;
    } else {
        fraction = 0.0f;
    }
    return 1;
}
