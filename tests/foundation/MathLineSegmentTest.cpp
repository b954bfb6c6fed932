#include <gtest/gtest.h>

#include "foundation/math/LineSegment.h"

namespace {

TEST(MathLineSegment, ClipSlabNarrowsOrRejects) {
    const struct {
        float d, n, tEnter, tExit;
        int result;
        float enterAfter, exitAfter;
    } cases[] = {
        {1.0f, 2.0f, 0.0f, 1.0f, 0, 0.0f, 1.0f},      // enters after the range ends
        {2.0f, 1.0f, 0.0f, 1.0f, 1, 0.5f, 1.0f},      // enters inside the range
        {1.0f, -1.0f, 0.0f, 1.0f, 1, 0.0f, 1.0f},     // entered before the range starts
        {1.0f, 1.0f, 0.0f, 1.0f, 1, 1.0f, 1.0f},      // enters exactly at the end
        {-1.0f, 1.0f, 0.0f, 1.0f, 0, 0.0f, 1.0f},     // left before the range starts
        {-2.0f, -1.0f, 0.0f, 1.0f, 1, 0.0f, 0.5f},    // leaves inside the range
        {-1.0f, -2.0f, 0.0f, 1.0f, 1, 0.0f, 1.0f},    // leaves after the range ends
        {-4.0f, -1.0f, 0.5f, 1.0f, 0, 0.5f, 1.0f},    // leaves before a narrowed start
        {-1.0f, 0.0f, 0.0f, 1.0f, 1, 0.0f, 0.0f},     // leaves exactly at the start
        {0.0f, 0.5f, 0.0f, 1.0f, 0, 0.0f, 1.0f},      // parallel, outside
        {0.0f, 0.0f, 0.0f, 1.0f, 1, 0.0f, 1.0f},      // parallel, on the plane
        {0.0f, -0.5f, 0.25f, 0.75f, 1, 0.25f, 0.75f}, // parallel, inside
    };
    for (const auto& c : cases) {
        float tEnter = c.tEnter, tExit = c.tExit;
        EXPECT_EQ(ClipSlab(c.d, c.n, tEnter, tExit), c.result) << c.d << " " << c.n;
        EXPECT_EQ(tEnter, c.enterAfter) << c.d << " " << c.n;
        EXPECT_EQ(tExit, c.exitAfter) << c.d << " " << c.n;
    }
}

int ClipToUnitBox(const Vector3& start, const Vector3& delta, float& tEnter, float& tExit) {
    return SegmentBoxClip(start, delta, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, tEnter, tExit);
}

TEST(MathLineSegment, BoxClipWithAZeroDeltaComponent) {
    float tEnter = 0.0f, tExit = 1.0f;
    // Parallel to the y slab and outside it: rejected whatever the other axes do.
    EXPECT_EQ(ClipToUnitBox({0.5f, 1.5f, 0.5f}, {0.2f, 0.0f, 0.0f}, tEnter, tExit), 0);
    tEnter = 0.0f, tExit = 1.0f;
    EXPECT_EQ(ClipToUnitBox({0.5f, -0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, tEnter, tExit), 0);

    // Inside the y slab that slab leaves the range alone; x narrows it.
    tEnter = 0.0f, tExit = 1.0f;
    EXPECT_EQ(ClipToUnitBox({-1.0f, 0.5f, 0.5f}, {4.0f, 0.0f, 0.0f}, tEnter, tExit), 1);
    EXPECT_FLOAT_EQ(tEnter, 0.25f);
    EXPECT_FLOAT_EQ(tExit, 0.5f);
    tEnter = 0.0f, tExit = 1.0f;
    EXPECT_EQ(ClipToUnitBox({0.5f, 0.5f, 0.5f}, {0.0f, 0.0f, 0.0f}, tEnter, tExit), 1);
    EXPECT_EQ(tEnter, 0.0f);
    EXPECT_EQ(tExit, 1.0f);
}

TEST(MathLineSegment, BoxClipRejectionKeepsEarlierBounds) {
    float tEnter = 0.0f, tExit = 1.0f;
    // x narrows the range to [0.25, 0.5]; y then finds the segment only above the box.
    EXPECT_EQ(ClipToUnitBox({-1.0f, 2.0f, 0.5f}, {4.0f, 0.5f, 0.0f}, tEnter, tExit), 0);
    EXPECT_FLOAT_EQ(tEnter, 0.25f);
    EXPECT_FLOAT_EQ(tExit, 0.5f);
}

ObjectTransform BoxPose() {
    ObjectTransform pose;
    pose.position = {10.0f, 0.0f, 0.0f};
    pose.rotation.SetAxisAngle(0.0f, 0.0f, 1.0f, 0.25f);
    return pose;
}

// Box [-1, 1] x [-2, 2] x [-1, 1] turned a quarter turn about z at x = 10: in the world it spans
// x 8..12, y -1..1, z -1..1.
TEST(MathLineSegment, SegmentHitFractions) {
    const BoundingBox box{{-1.0f, -2.0f, -1.0f}, {1.0f, 2.0f, 1.0f}};
    const struct {
        const char* name;
        LineSegment segment;
        int hit;
        float fraction;
    } cases[] = {
        {"enters", {{4.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 0.0f}}, 1, 0.5f},
        {"enters along y", {{10.0f, -5.0f, 0.0f}, {0.0f, 5.0f, 0.0f}}, 1, 0.8f},
        {"leaves", {{10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f}}, 1, 0.25f},
        {"inside", {{9.0f, 0.5f, 0.0f}, {2.0f, -1.0f, 0.5f}}, 1, 0.0f},
        {"misses", {{4.0f, 3.0f, 0.0f}, {8.0f, 0.0f, 0.0f}}, 0, -1.0f},
        {"stops short", {{4.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}}, 0, -1.0f},
        {"ends on a face", {{6.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}}, 1, 1.0f},
        {"touches an edge", {{7.0f, 0.0f, 0.0f}, {2.0f, 0.0f, -2.0f}}, 1, 0.5f},
    };
    for (const auto& c : cases) {
        float fraction = 99.0f;
        EXPECT_EQ(SegmentOrientedBoxHit(box, BoxPose(), c.segment, fraction) != 0, c.hit != 0) << c.name;
        EXPECT_NEAR(fraction, c.fraction, 1e-6f) << c.name;
    }
}

} // namespace
