#pragma once

#include <type_traits>

#include "foundation/math/ObjectTransform.h"
#include "foundation/math/Vector3.h"

// Axis-aligned box in its own space (min <= max expected per axis, not enforced). A posed object's box
// is given in the object's local space and placed by its ObjectTransform.
struct BoundingBox {
    Vector3 min;
    Vector3 max;

    BoundingBox& Assign(const BoundingBox& b);
};

static_assert(sizeof(BoundingBox) == 24 && std::is_trivially_copyable_v<BoundingBox> &&
              std::is_standard_layout_v<BoundingBox>);

// 1 when the boxes overlap or touch, else 0.
int BoundingBoxOverlap(const BoundingBox& a, const BoundingBox& b);

// Separating-axis test of two placed boxes: 1 when they intersect or touch, else 0.
int OrientedBoxOverlap(const ObjectTransform& poseA, const BoundingBox& boxA, const ObjectTransform& poseB,
                       const BoundingBox& boxB);
