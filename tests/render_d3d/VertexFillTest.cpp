/*
 * Checks how vertex and index buffers are filled from a mesh surface record. One fixture surface
 * with two keyframes feeds the tests, which vary the blend weight, the two keyframe numbers and
 * the context, then compare the output with values worked out by hand. The world-view matrix stays
 * the identity, so output positions are the blended input positions.
 */
#include "render_d3d/surface/SurfaceVertexFill.h"
#include "tests/render_d3d/TestSurface.h"

#include <gtest/gtest.h>

namespace d3dtest {
namespace {

// Two keyframes of two vertices with a colour block for each.
class VertexFillTest : public ::testing::Test {
protected:
    VertexFillTest() {
        // Each channel gets its own curve, so a swapped table or channel changes the result.
        for (int i = 0; i < 256; ++i) {
            gamma.red[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
            gamma.green[static_cast<size_t>(i)] = static_cast<uint8_t>(i / 2);
            gamma.blue[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        }
    }

    VertexFillContext Plain() const {
        VertexFillContext context{};
        // The diagonal of the 4 x 4 matrix sits at 0, 5, 10 and 15.
        for (int i = 0; i < 4; ++i) {
            context.worldView[5 * i] = 1.0f;
        }
        return context;
    }

    // Vertex 1 moves only in depth between the keyframes, from 10 to 4106, exactly the 4096 units
    // over which darkening runs.
    TestSurface surface{
        kSurfaceKindGT3,
        kSurfaceColoursPerFrame,
        {{{0, 0, 0, 0, 0}, {10, 10, 10, 255, 255}}, {{100, 200, -40, 255, 51}, {10, 10, 4106, 255, 255}}},
        {{{0, 100, 200}, {200, 200, 200}}, {{100, 100, 0}, {200, 200, 200}}},
        {{0, 1, 1}, {1, 0, 1}}};
    GammaTables gamma;
};

TEST_F(VertexFillTest, UntexturedVerticesBlendKeyframesAndTakeTheGammaTables) {
    platform::GpuColourVertex out[2];
    FillColourVertices(surface.record, 0.25f, 0, 1, Plain(), gamma, out);
    EXPECT_FLOAT_EQ(out[0].x, 25.0f);
    EXPECT_FLOAT_EQ(out[0].y, 50.0f);
    EXPECT_FLOAT_EQ(out[0].z, -10.0f);
    // Colour (25, 100, 150) through the tables, alpha 128.
    EXPECT_EQ(out[0].diffuse, 0x80000000u | (255 - 25) << 16 | 50 << 8 | 150);
    // Without weight the colours are those of keyframe A.
    FillColourVertices(surface.record, 0.0f, 1, 0, Plain(), gamma, out);
    // Keyframe A is now 1, with colour (100, 100, 0): red becomes 155, green 50, blue 0.
    EXPECT_EQ(out[0].diffuse, 0x80000000u | (255 - 100) << 16 | 50 << 8 | 0);
}

TEST_F(VertexFillTest, TexturedVerticesKeepTheirColoursAndTakeKeyframeAAloneWhenTheKeysAgree) {
    platform::GpuTexturedVertex out[2];
    FillTexturedVertices(surface.record, 0.5f, 0, 1, Plain(), nullptr, out);
    EXPECT_FLOAT_EQ(out[0].x, 50.0f);
    // Halfway, u runs from 0 to 255 and v from 0 to 51; bytes are scaled so that 255 gives 1.
    EXPECT_FLOAT_EQ(out[0].u, 127.5f / 255.0f);
    EXPECT_FLOAT_EQ(out[0].v, 25.5f / 255.0f);
    EXPECT_EQ(out[0].diffuse, 0xFF000000u | 50 << 16 | 100 << 8 | 100);
    // With equal keys the weight of 0.5 has no effect.
    FillTexturedVertices(surface.record, 0.5f, 1, 1, Plain(), nullptr, out);
    EXPECT_FLOAT_EQ(out[0].x, 100.0f);
    EXPECT_FLOAT_EQ(out[0].v, 51.0f / 255.0f);
    // A batch translates its vertices.
    const float translation[3] = {1, 2, 3};
    FillTexturedVertices(surface.record, 0.0f, 0, 0, Plain(), translation, out);
    EXPECT_FLOAT_EQ(out[1].x, 11.0f);
    EXPECT_FLOAT_EQ(out[1].y, 12.0f);
    EXPECT_FLOAT_EQ(out[1].z, 13.0f);
}

TEST_F(VertexFillTest, DepthDarkensFromTheStartDistanceOver4096Units) {
    struct Case {
        int32_t key; // keyframe 0: vertex 1 at depth 10; keyframe 1: at 4106
        float start;
        uint32_t colour; // of vertex 1, colour (200, 200, 200)
    };
    // Brightness falls by (depth - start) / 4096: from 2058 to 4106 is 2048, so 200 halves to 100
    // (0x64). A vertex nearer than the start keeps its colour.
    for (const Case& c : {Case{0, 100.0f, 0xFFC8C8C8}, Case{1, 10.0f, 0xFF000000},
                          Case{1, 2058.0f, 0xFF646464}, Case{1, 5000.0f, 0xFFC8C8C8}}) {
        VertexFillContext context = Plain();
        context.darken = true;
        context.darkenStart = c.start;
        platform::GpuTexturedVertex out[2];
        FillTexturedVertices(surface.record, 0.0f, c.key, c.key, context, nullptr, out);
        EXPECT_EQ(out[1].diffuse, c.colour) << c.key << " " << c.start;
    }
}

TEST_F(VertexFillTest, TrianglesUnpackWithTheBase) {
    uint16_t indices[6];
    // The result counts indices, not triangles: two triangles give 6.
    EXPECT_EQ(UnpackTriangles(surface.record, 0, indices), 6);
    EXPECT_EQ(std::vector<uint16_t>(indices, indices + 6), (std::vector<uint16_t>{0, 1, 1, 1, 0, 1}));
    UnpackTriangles(surface.record, 1000, indices);
    EXPECT_EQ(indices[1], 1001);
}

} // namespace
} // namespace d3dtest
