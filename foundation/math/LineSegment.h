#pragma once

#include <type_traits>

#include "foundation/math/BoundingBox.h"
#include "foundation/math/ObjectTransform.h"
#include "foundation/math/Vector3.h"

// The points start + t delta for t in [0, 1].
struct LineSegment {
    Vector3 start;
    Vector3 delta;
};

static_assert(sizeof(LineSegment) == 24 && std::is_trivially_copyable_v<LineSegment> &&
              std::is_standard_layout_v<LineSegment>);

// Clips the parameter range [tEnter, tExit] by the half space denominator t <= numerator; 0 when the range
// becomes empty. Compares by products and divides only to write a bound.
int ClipSlab(float denominator, float numerator, float& tEnter, float& tExit);

// Clips [tEnter, tExit] (set by the caller, 0 and 1 for the whole segment) to the box, axis by axis; 1 when
// the range still meets the box. After a rejection the bounds hold what the earlier slabs wrote.
int SegmentBoxClip(const Vector3& start, const Vector3& delta, float minX, float minY, float minZ, float maxX,
                   float maxY, float maxZ, float& tEnter, float& tExit);

// First meeting of the segment with the placed box: nonzero on a hit, with fraction the entry fraction, or
// the exit fraction when the segment starts inside, or 0 when it lies wholly inside; -1.0 on a miss.
int SegmentOrientedBoxHit(const BoundingBox& box, const ObjectTransform& boxPose, const LineSegment& segment,
                          float& fraction);
