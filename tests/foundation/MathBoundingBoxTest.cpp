#include <gtest/gtest.h>

#include <cmath>

#include "foundation/math/BoundingBox.h"

namespace {

BoundingBox Box(Vector3 min, Vector3 max) {
    return {min, max};
}

ObjectTransform Placed(Vector3 position) {
    ObjectTransform pose;
    pose.position = position;
    pose.rotation.SetIdentity();
    return pose;
}

ObjectTransform Turned(Vector3 position, float x, float y, float z, AngleTurns angle) {
    ObjectTransform pose;
    pose.position = position;
    pose.rotation.SetAxisAngle(x, y, z, angle);
    return pose;
}

BoundingBox Moved(const BoundingBox& box, const Vector3& by) {
    BoundingBox moved;
    Vector3Add(moved.min, box.min, by);
    Vector3Add(moved.max, box.max, by);
    return moved;
}

const BoundingBox kUnit = Box({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});

struct PairCase {
    BoundingBox a, b;
    int overlap;
};

// Boxes touching on a face, an edge or a corner overlap; a gap on any axis, on either side, separates.
const PairCase kPairs[] = {
    {kUnit, Box({1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}), 1},
    {kUnit, Box({1.001f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}), 0},
    {kUnit, Box({0.25f, 0.25f, 0.25f}, {0.5f, 0.5f, 0.5f}), 1},
    {kUnit, Box({1.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 1.0f}), 1},
    {kUnit, Box({-1.0f, -1.0f, 0.5f}, {0.0f, 0.0f, 3.0f}), 1},
    {kUnit, Box({-2.0f, 0.0f, 0.0f}, {-0.001f, 1.0f, 1.0f}), 0},
    {kUnit, Box({0.0f, 1.5f, 0.0f}, {1.0f, 2.0f, 1.0f}), 0},
    {kUnit, Box({0.0f, -2.0f, 0.0f}, {1.0f, -0.5f, 1.0f}), 0},
    {kUnit, Box({0.0f, 0.0f, 1.25f}, {1.0f, 1.0f, 2.0f}), 0},
    {kUnit, Box({0.0f, 0.0f, -2.0f}, {1.0f, 1.0f, -0.25f}), 0},
};

TEST(MathBoundingBox, OverlapIncludesTouchingBoxes) {
    for (const PairCase& c : kPairs) {
        EXPECT_EQ(BoundingBoxOverlap(c.a, c.b), c.overlap);
        EXPECT_EQ(BoundingBoxOverlap(c.b, c.a), c.overlap);
    }
}

TEST(MathBoundingBox, AssignCopies) {
    BoundingBox box = kUnit;
    const BoundingBox other = Box({-1.0f, -2.0f, -3.0f}, {4.0f, 5.0f, 6.0f});
    EXPECT_EQ(&box.Assign(other), &box);
    EXPECT_EQ(box.min.y, -2.0f);
    EXPECT_EQ(box.max.z, 6.0f);
}

// With identity rotations the placed test agrees with the axis-aligned test of the moved boxes, touching
// included, whichever box comes first.
TEST(MathBoundingBox, OrientedOverlapWithoutRotationMatchesAxisAligned) {
    const Vector3 positionA{2.0f, -3.0f, 0.5f}, positionB{-1.0f, 4.0f, 2.5f};
    for (const PairCase& c : kPairs) {
        // The local boxes are offset so that the placed boxes are the pair.
        const BoundingBox localA = Moved(c.a, {-positionA.x, -positionA.y, -positionA.z});
        const BoundingBox localB = Moved(c.b, {-positionB.x, -positionB.y, -positionB.z});
        EXPECT_EQ(OrientedBoxOverlap(Placed(positionA), localA, Placed(positionB), localB),
                  BoundingBoxOverlap(c.a, c.b));
        EXPECT_EQ(OrientedBoxOverlap(Placed(positionB), localB, Placed(positionA), localA),
                  BoundingBoxOverlap(c.a, c.b));
    }
}

TEST(MathBoundingBox, OrientedOverlapOfTurnedBoxes) {
    const BoundingBox cube = Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    const ObjectTransform atOrigin = Placed({0.0f, 0.0f, 0.0f});
    // A cube turned by 1/8 turn about z reaches 0.5 sqrt(2) along x.
    const struct {
        float distance;
        int overlap;
    } cases[] = {{1.15f, 1}, {1.25f, 0}, {-1.15f, 1}, {-1.25f, 0}};
    for (const auto& c : cases) {
        const ObjectTransform turned = Turned({c.distance, 0.0f, 0.0f}, 0.0f, 0.0f, 1.0f, 0.125f);
        EXPECT_EQ(OrientedBoxOverlap(atOrigin, cube, turned, cube), c.overlap) << c.distance;
        EXPECT_EQ(OrientedBoxOverlap(turned, cube, atOrigin, cube), c.overlap) << c.distance;
    }
}

// Two thin rods crossed at right angles, each turned 1/8 turn about its own length so that no face
// separates them: only the cross product of their lengths (the z axis) does. Seen along z each has a
// half thickness of t sqrt(2).
TEST(MathBoundingBox, EdgeCrossProductSeparatesCrossedRods) {
    const float t = 0.1f;
    const float reach = 2.0f * t * std::sqrt(2.0f);
    const BoundingBox rodX = Box({-10.0f, -t, -t}, {10.0f, t, t});
    const BoundingBox rodY = Box({-t, -10.0f, -t}, {t, 10.0f, t});
    const ObjectTransform poseX = Turned({0.0f, 0.0f, 0.0f}, 1.0f, 0.0f, 0.0f, 0.125f);
    const struct {
        float offset;
        int overlap;
    } cases[] = {{reach * 1.01f, 0}, {-reach * 1.01f, 0}, {reach * 0.99f, 1}, {0.0f, 1}};
    for (const auto& c : cases) {
        const ObjectTransform poseY = Turned({0.0f, 0.0f, c.offset}, 0.0f, 1.0f, 0.0f, 0.125f);
        EXPECT_EQ(OrientedBoxOverlap(poseX, rodX, poseY, rodY), c.overlap) << c.offset;
        EXPECT_EQ(OrientedBoxOverlap(poseY, rodY, poseX, rodX), c.overlap) << c.offset;
    }
    // The same rods untwisted are separated by a face axis already at a smaller offset.
    EXPECT_EQ(
        OrientedBoxOverlap(Placed({0.0f, 0.0f, 0.0f}), rodX, Placed({0.0f, 0.0f, 2.0f * t * 1.01f}), rodY),
        0);
}

} // namespace
