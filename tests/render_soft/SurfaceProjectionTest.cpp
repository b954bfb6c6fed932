/*
 * Follows single triangles from mesh coordinates to screen vertices and depth buckets, through
 * placement, camera, near clipping, projection and bucket choice. The fixture's camera sits at the
 * origin and looks along -z, so a vertex's depth is its negated z unless a test adds a placement
 * or moves the camera. Expected positions are worked out by hand with fractions dropped. Records
 * lists the nearest bucket first, which need not be the order in which the surface emitted the
 * pieces.
 */
#include "tests/render_soft/SurfaceFixture.h"

namespace {

using archive::MeshVertex;
using surfacetest::Identity;
using surfacetest::Triangle;

class SurfaceProjection : public surfacetest::SurfaceTest {};

TEST_F(SurfaceProjection, ProjectsIntoTheBucketOfTheMeanDepthWithVerticesACB) {
    C3DPSXSurfaceG3 surface(Read(Triangle(1, {100, 50, -480}, {-100, 50, -480}, {0, -50, -480})));
    surface.Render(nullptr, 0, 0, 0, 0.0f, 0.0f, 0, Identity());
    const auto records = Records<G3Primitive>();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].first, 30); // 480 / 16
    const G3Primitive& p = records[0].second;
    // x = -(x / z) 320 + 320, y = (y / z) (4 / 3) 240 + 240.
    EXPECT_EQ(p.vertices[0].x, 386);
    // 50 / 480 x 320 = 33.3 above the centre: 240 - 33.3 is cut to 206, as screen y grows
    // downwards.
    EXPECT_EQ(p.vertices[0].y, 206);
    EXPECT_EQ(p.vertices[1].x, 320); // c
    EXPECT_EQ(p.vertices[1].y, 273);
    EXPECT_EQ(p.vertices[2].x, 253); // b
    EXPECT_EQ(p.vertices[0].colour, 0xF8F8F8u);
    EXPECT_EQ(p.blendMode, BlendMode::Half);
    EXPECT_EQ(p.doubleSided, 0);
}

TEST_F(SurfaceProjection, PlacementAndCameraBothMoveTheTriangle) {
    C3DPSXSurfaceG3 surface(Read(Triangle(1, {0, 0, 0}, {10, 0, 0}, {0, 10, 0})));
    ObjectTransform placement = Identity();
    placement.position = {0.0f, 0.0f, -800.0f};
    ObjectTransform pose = Identity();
    pose.position = {0.0f, 0.0f, 320.0f}; // the camera backs off: depth 1120
    frame().SetViewMatrix3x4(pose);
    surface.Render(nullptr, 0, 0, 0, 0.0f, 0.0f, 0, placement);
    const auto records = Records<G3Primitive>();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].first, 70);
    EXPECT_EQ(records[0].second.vertices[0].x, 320);
    EXPECT_EQ(records[0].second.vertices[2].x, 322); // 10 / 1120 x 320
}

// The clip distance is 100, not the 30 the fixture passes to SetProjection. A cut point lies where
// its edge reaches z = -100: from -50 to -200 that is 50 / 150, a third of the way, so AB has x =
// 33.3 and lands at 320 + 33.3 / 100 x 320, cut to 426.
TEST_F(SurfaceProjection, ClipsAtTheNearDistance) {
    // One near vertex: (AB, B, C) and (AC, AB, C) with AB, AC at z = -100.
    C3DPSXSurfaceG3 one(Read(Triangle(1, {0, 0, -50}, {100, 0, -200}, {0, 100, -200})));
    one.Render(nullptr, 0, 0, 0, 0.0f, 0.0f, 0, Identity());
    auto records = Records<G3Primitive>();
    ASSERT_EQ(records.size(), 2u);
    // The second is nearer (mean depth 133 against 167), so it comes first.
    const G3Primitive& first = records[1].second;  // AB, C, B
    const G3Primitive& second = records[0].second; // AC, C, AB
    EXPECT_EQ(records[0].first, 8);
    EXPECT_EQ(records[1].first, 10);
    EXPECT_EQ(first.vertices[0].x, 426); // AB = (33.3, 0, -100)
    EXPECT_EQ(first.vertices[0].y, 240);
    EXPECT_EQ(first.vertices[2].x, 480);  // B = (100, 0, -200)
    EXPECT_EQ(second.vertices[0].x, 320); // AC = (0, 33.3, -100)
    EXPECT_EQ(second.vertices[0].y, 133);
    EXPECT_EQ(second.vertices[2].x, 426); // AB
    Clear();

    // Two near vertices: one record (A, AB, AC) from the far vertex A; z = -100 exactly is not near.
    C3DPSXSurfaceG3 two(Read(Triangle(1, {0, 0, -50}, {100, 0, -60}, {0, 100, -200})));
    two.Render(nullptr, 0, 0, 0, 0.0f, 0.0f, 0, Identity());
    records = Records<G3Primitive>();
    ASSERT_EQ(records.size(), 1u);
    // The far vertex is the description's third, turned to the front of the record: 240 - 100 /
    // 200 x 320 = 80.
    EXPECT_EQ(records[0].second.vertices[0].y, 80); // A = (0, 100, -200)
    Clear();

    C3DPSXSurfaceG3 onPlane(Read(Triangle(1, {0, 0, -100}, {100, 0, -100}, {0, 100, -100})));
    onPlane.Render(nullptr, 0, 0, 0, 0.0f, 0.0f, 0, Identity());
    EXPECT_EQ(Records<G3Primitive>().size(), 1u);
    Clear();

    // One vertex is behind the camera and one, at depth 99, falls just short of the clip distance;
    // with all three near, nothing is drawn.
    C3DPSXSurfaceG3 all(Read(Triangle(1, {0, 0, -50}, {100, 0, 10}, {0, 100, -99})));
    all.Render(nullptr, 0, 0, 0, 0.0f, 0.0f, 0, Identity());
    EXPECT_TRUE(Records<G3Primitive>().empty());
}

// The cut colour stays at 82 (0x52), though that is not a multiple of 8; masking it again would
// give 80 (0x50). The nearer record starts with AC, and C is as white as B.
TEST_F(SurfaceProjection, ClippedVerticesKeepUnmaskedColours) {
    archive::MeshSurface surface = Triangle(1, {0, 0, -50}, {100, 0, -200}, {0, 100, -200});
    surface.colours = {{{0, 0, 0}, {255, 255, 255}, {255, 255, 255}}};
    C3DPSXSurfaceG3 clipped(Read(surface));
    clipped.Render(nullptr, 0, 0, 0, 0.0f, 0.0f, 0, Identity());
    const auto records = Records<G3Primitive>();
    ASSERT_EQ(records.size(), 2u);
    // A is black, B white (masked to 0xF8): a third of the way, trunc(248 / 3) = 82 per channel.
    EXPECT_EQ(records[0].second.vertices[0].colour, 0x525252u);
}

TEST_F(SurfaceProjection, BucketsFollowTheMeanDepthAndTheOrderingBias) {
    // The bias counts buckets and the result is held within 0 to 2047: 100 / 16 = 6, less 10,
    // gives 0; 32760 / 16 = 2047, plus 5, gives 2047; 1600 / 16 = 100, plus 3, gives 103.
    const struct {
        const char* name;
        int16_t z;
        int16_t storedBias;
        int32_t bucket; // -1: dropped
    } cases[] = {
        {"mean depth 100 with bias -10", -100, -9, 0},
        {"mean depth 32760 with bias 5", -32760, 4, 2047},
        {"mean depth 32767: bucket 2047", -32767, 0, 2047},
        {"mean depth 1600 with bias 3", -1600, 2, 103},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        archive::MeshSurface surface = Triangle(1, {0, 0, c.z}, {10, 0, c.z}, {0, 10, c.z});
        // The nonzero stored values are one nearer to zero than the bias applied: -9 acts as -10
        // and 2 as 3.
        surface.orderingBias = c.storedBias;
        C3DPSXSurfaceG3 g3(Read(surface));
        g3.Render(nullptr, 0, 0, 0, 0.0f, 0.0f, 0, Identity());
        const auto records = Records<G3Primitive>();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].first, c.bucket);
        Clear();
    }
    // Mean depth 40000 is past the far limit, whatever the bias.
    archive::MeshSurface far = Triangle(1, {0, 0, -30000}, {10, 0, -30000}, {0, 10, -30000});
    far.orderingBias = -100;
    C3DPSXSurfaceG3 beyond(Read(far));
    ObjectTransform placement = Identity();
    // The placement adds 10000 to the mesh's own 30000. 40000 / 16 = 2500, and the triangle is
    // dropped rather than held at 2047 like the biased case above.
    placement.position.z = -10000.0f;
    beyond.Render(nullptr, 0, 0, 0, 0.0f, 0.0f, 0, placement);
    EXPECT_TRUE(Records<G3Primitive>().empty());
}

TEST_F(SurfaceProjection, FlagsGiveBlendModeAndDoubleSided) {
    archive::MeshSurface surface = Triangle(1, {0, 0, -500}, {10, 0, -500}, {0, 10, -500});
    // Bits 0x60 hold the blend mode: 0x40 is mode 2, Subtract, and the 0x60 set for the textured
    // surface is mode 3, Opaque.
    surface.flags = 0x01 | 0x40; // double-sided, blend mode 2
    C3DPSXSurfaceG3 g3(Read(surface));
    g3.Render(nullptr, 0, 0, 0, 0.0f, 0.0f, 0, Identity());
    surface.kind = 3;
    surface.flags = 0x60;
    C3DPSXSurfaceGT3 gt3(Read(surface));
    gt3.Render(nullptr, 0, 0, 0, 0.0f, 0.0f, 0, Identity());
    const auto g3Records = Records<G3Primitive>();
    const auto gt3Records = Records<GT3Primitive>();
    ASSERT_EQ(g3Records.size(), 1u);
    ASSERT_EQ(gt3Records.size(), 1u);
    EXPECT_EQ(g3Records[0].second.doubleSided, 1);
    EXPECT_EQ(g3Records[0].second.blendMode, BlendMode::Subtract);
    EXPECT_EQ(gt3Records[0].second.doubleSided, 0);
    EXPECT_EQ(gt3Records[0].second.blendMode, BlendMode::Opaque);
    EXPECT_EQ(gt3Records[0].second.textureId, 3);
}

} // namespace
