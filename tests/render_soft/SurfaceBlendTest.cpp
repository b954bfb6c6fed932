/*
 * Renders one-triangle surfaces and reads the resulting primitives back from the ordering table,
 * to check frame blending, depth fade, texture choice, frame sizes and the builder. A surface
 * description goes through Read, a surface constructor or the builder, and Render; Records then
 * returns what landed in the buckets. Records leaves the buckets as they are, so tests that render
 * several cases into one frame call Clear between them.
 */
#include "render_soft/surface/SoftSurfaceBuilder.h"
#include "tests/render_soft/SurfaceFixture.h"

namespace {

using archive::MeshColour;
using archive::MeshVertex;
using surfacetest::Identity;
using surfacetest::Triangle;

class SurfaceBlend : public surfacetest::SurfaceTest {};

// A textured triangle at depth 500 over two frames; frame 1 moves it 100 units right and changes its
// texture positions; colours per frame (red, then blue) when perFrame.
archive::MeshSurface TwoFrames(bool perFrame) {
    archive::MeshSurface surface =
        Triangle(3, {0, 0, -500, 0, 0}, {0, 100, -500, 0, 100}, {100, 0, -500, 100, 0});
    surface.frames.push_back({{100, 0, -500, 200, 0}, {100, 100, -500, 200, 100}, {200, 0, -500, 250, 0}});
    const MeshColour red{200, 0, 0}, blue{0, 0, 200};
    surface.colours = {{red, red, red}};
    if (perFrame) {
        // This flag goes with the second colour block; without it the surface has one block for
        // both frames.
        surface.flags = 0x04;
        surface.colours.push_back({blue, blue, blue});
    }
    return surface;
}

// Traced for weight 0.25: x moves from 0 to 25, and 320 + 25 / 500 x 320 = 336; u is a quarter of
// 200; red falls to 150 and blue rises to 50, which are cut to multiples of 8, 144 (0x90) and 48
// (0x30).
TEST_F(SurfaceBlend, BlendsPositionsTexturePositionsAndColoursBetweenFrames) {
    const struct {
        const char* name;
        bool perFrame;
        int32_t p, q;
        float w;
        int32_t x;  // of vertex 0
        uint16_t u; // of vertex 0
        uint32_t colour;
    } cases[] = {
        {"a quarter of the way", true, 0, 1, 0.25f, 336, 50, 0x900030},
        {"P equals Q: the weight is ignored", true, 1, 1, 0.7f, 384, 200, 0x0000C8},
        {"colours per frame with weight 0: frame P's colours", true, 0, 1, 0.0f, 320, 0, 0xC80000},
        {"one colour block for every frame", false, 1, 0, 0.5f, 352, 100, 0xC80000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        C3DPSXSurfaceGT3 surface(Read(TwoFrames(c.perFrame)));
        surface.Render(nullptr, 0, c.p, c.q, c.w, 0.0f, 0, Identity());
        const auto records = Records<GT3Primitive>();
        ASSERT_EQ(records.size(), 1u);
        const GT3Vertex& v = records[0].second.vertices[0];
        EXPECT_EQ(v.x, c.x);
        EXPECT_EQ(v.u, c.u);
        EXPECT_EQ(v.colour, c.colour);
        Clear();
    }
}

// With the fade on, a textured vertex colour of 200 stays whole at depth 500, drops to 96 at 3000
// and is black at 6000.
TEST_F(SurfaceBlend, TexturedSurfacesFadeWithDepth) {
    engine.SetSettingInt(0, 1);
    engine.SetSettingFloat(3, 1000.0f);
    const struct {
        int16_t z;
        uint32_t colour;
    } cases[] = {{-500, 0xC8C8C8}, {-3000, 0x606060}, {-6000, 0x000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        archive::MeshSurface surface = Triangle(3, {0, 0, c.z}, {10, 0, c.z}, {0, 10, c.z});
        surface.colours = {{{200, 200, 200}, {200, 200, 200}, {200, 200, 200}}};
        C3DPSXSurfaceGT3 textured(Read(surface));
        textured.Render(nullptr, 0, 0, 0, 0.0f, 0.0f, 0, Identity());
        surface.kind = 1;
        C3DPSXSurfaceG3 untextured(Read(surface));
        untextured.Render(nullptr, 0, 0, 0, 0.0f, 0.0f, 0, Identity());
        const auto gt3 = Records<GT3Primitive>();
        const auto g3 = Records<G3Primitive>();
        ASSERT_EQ(gt3.size(), 1u);
        ASSERT_EQ(g3.size(), 1u);
        EXPECT_EQ(gt3[0].second.vertices[0].colour, c.colour);
        EXPECT_EQ(g3[0].second.vertices[0].colour, 0xC8C8C8u); // no fade without a texture
        Clear();
    }
    // Setting 3 stays at 1000, so this shows that setting 0 alone turns the fade off: white at
    // depth 6000 keeps 0xF8, which is 255 cut to a multiple of 8.
    engine.SetSettingInt(0, 0);
    archive::MeshSurface surface = Triangle(3, {0, 0, -6000}, {10, 0, -6000}, {0, 10, -6000});
    C3DPSXSurfaceGT3 unfaded(Read(surface));
    unfaded.Render(nullptr, 0, 0, 0, 0.0f, 0.0f, 0, Identity());
    ASSERT_EQ(Records<GT3Primitive>().size(), 1u);
    EXPECT_EQ(Records<GT3Primitive>()[0].second.vertices[0].colour, 0xF8F8F8u);
}

TEST_F(SurfaceBlend, ThePhasePicksTheTextureInEqualSteps) {
    archive::MeshSurface surface = Triangle(3, {0, 0, -500}, {10, 0, -500}, {0, 10, -500});
    surface.textureIds = {10, 11, 12, 13};
    C3DPSXSurfaceGT3 textured(Read(surface));
    const struct {
        float phase;
        uint16_t id;
    } cases[] = {{0.0f, 10}, {0.24f, 10}, {0.25f, 11}, {0.99f, 13}, {1.0f, 10}, {-0.3f, 13}, {-0.1f, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        EXPECT_EQ(textured.TextureAt(c.phase), c.id);
    }
    textured.Render(nullptr, 0, 0, 0, 0.0f, 0.5f, 0, Identity());
    ASSERT_EQ(Records<GT3Primitive>().size(), 1u);
    EXPECT_EQ(Records<GT3Primitive>()[0].second.textureId, 12);
}

// Traced for vertex 0: x is 100 / 480 of the half width right of the centre, 320 + 66.7 or 160 +
// 33.3; y is 50 / 480 x 4 / 3 of the half height above it, 240 - 33.3 or 120 - 16.7. Fractions are
// dropped.
TEST(SurfaceBuilds, TheSameTriangleScalesWithEachBuildsHalfSizes) {
    const struct {
        SoftFrameSize size;
        int32_t x, y;
    } cases[] = {{SoftFrameSize::Size640x480, 386, 206},
                 {SoftFrameSize::Size640x240, 386, 103},
                 {SoftFrameSize::Size320x240, 193, 103}};
    for (const auto& c : cases) {
        SCOPED_TRACE(FrameWidth(c.size));
        surfacetest::SurfaceFrame scene(c.size);
        C3DPSXSurfaceG3 surface(scene.Read(Triangle(1, {100, 50, -480}, {-100, 50, -480}, {0, -50, -480})));
        surface.Render(nullptr, 0, 0, 0, 0.0f, 0.0f, 0, Identity());
        const auto records = scene.Records<G3Primitive>();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].second.vertices[0].x, c.x);
        EXPECT_EQ(records[0].second.vertices[0].y, c.y);
    }
}

TEST(SurfaceBuilds, TheBuilderMakesBothKindsAndDrawsNothingWithoutASoftFrame) {
    surfacetest::SurfaceFrame scene;
    CSoftSurfaceBuilder builder;
    const SurfaceRecord g3 = scene.Read(Triangle(1, {0, 0, -500}, {10, 0, -500}, {0, 10, -500}));
    const SurfaceRecord gt3 = scene.Read(Triangle(3, {0, 0, -500}, {10, 0, -500}, {0, 10, -500}));
    C3DSurface* untextured = builder.Build(g3, scene.arena);
    C3DSurface* textured = builder.Build(gt3, scene.arena);
    EXPECT_TRUE(dynamic_cast<C3DPSXSurfaceG3*>(untextured));
    EXPECT_TRUE(dynamic_cast<C3DPSXSurfaceGT3*>(textured));
    // Only the kind differs from a record that builds, so the null result comes from the kind.
    SurfaceRecord other = g3;
    other.kind = 2;
    EXPECT_EQ(builder.Build(other, scene.arena), nullptr);

    SetRenderFrame(nullptr);
    untextured->Render(nullptr, 0, 0, 0, 0.0f, 0.0f, 0, Identity());
    textured->Render(nullptr, 0, 0, 0, 0.0f, 0.0f, 0, Identity());
    // Records reads the fixture's own frame, so it works while no render frame is set.
    EXPECT_TRUE(scene.Records<G3Primitive>().empty());
    EXPECT_TRUE(scene.Records<GT3Primitive>().empty());
    SetRenderFrame(scene.fixture.frame.get());
}

} // namespace
