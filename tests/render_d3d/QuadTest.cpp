#include "tests/render_d3d/D3DFixture.h"

#include <gtest/gtest.h>

namespace d3dtest {
namespace {

// A quad from the render heap covering x0..x1, y0..y1 at view depth 100, corners in the billboards' order
// (bottom left, bottom right, top left, top right).
BillboardQuad* Quad(CD3DFrame& frame, float x0, float y0, float x1, float y1, uint16_t texture,
                    uint16_t blend, float depth = 100.0f) {
    BillboardQuad* quad = frame.AllocRenderHeap(1);
    const float xs[4] = {x0, x1, x0, x1};
    const float ys[4] = {y1, y1, y0, y0};
    for (int i = 0; i < 4; ++i) {
        quad->corners[i] = {255, 255, 255, 255, xs[i], ys[i]};
    }
    quad->depth = depth;
    quad->textureId = texture;
    quad->blend = blend;
    return quad;
}

TEST_F(D3DFrameTest, QuadsBlendByTheirMode) {
    Open();
    UploadFilled(1, 4, 4, SourceTexel(200, 50, 0, 128));
    struct Case {
        uint16_t blend; // the drawn mode is 3 - blend
        uint32_t colour;
    };
    // Over a background of (100, 100, 100).
    for (const Case& c : {Case{3, Rgb(150, 75, 50)}, Case{2, Rgb(255, 150, 100)}, Case{1, Rgb(22, 80, 100)},
                          Case{0, Rgb(200, 50, 0)}, Case{7, Rgb(200, 50, 0)}}) {
        StartFrame(100, 100, 100);
        frame->SubmitBillboards(Quad(*frame, 10, 10, 50, 50, 1, c.blend));
        frame->EndScene();
        EXPECT_TRUE(ColourNear(Pixel(30, 30), c.colour, 2)) << c.blend;
        EXPECT_TRUE(ColourNear(Pixel(60, 30), Rgb(100, 100, 100), 0)) << c.blend;
    }
}

TEST_F(D3DFrameTest, BlendedQuadsDrawFarToNearAndOpaqueOnesWriteDepth) {
    Open();
    UploadFilled(1, 2, 2, SourceTexel(255, 0, 0, 255));
    UploadFilled(2, 2, 2, SourceTexel(0, 0, 255, 128));
    StartFrame();
    // The half-transparent blue quad is nearer: it goes over the red one although it came first.
    frame->SubmitBillboards(Quad(*frame, 0, 0, 40, 40, 2, 3, 50.0f));
    frame->SubmitBillboards(Quad(*frame, 0, 0, 40, 40, 1, 2, 500.0f));
    // An opaque quad is drawn first and hides the blended quad behind it.
    frame->SubmitBillboards(Quad(*frame, 100, 0, 140, 40, 2, 3, 500.0f));
    frame->SubmitBillboards(Quad(*frame, 100, 0, 140, 40, 1, 0, 50.0f));
    // A quad behind the camera and one whose texture is not there are not drawn.
    frame->SubmitBillboards(Quad(*frame, 200, 0, 240, 40, 1, 0, -5.0f));
    frame->SubmitBillboards(Quad(*frame, 300, 0, 340, 40, 9, 0));
    frame->EndScene();
    EXPECT_TRUE(ColourNear(Pixel(20, 20), Rgb(127, 0, 128), 2));
    EXPECT_TRUE(ColourNear(Pixel(120, 20), Rgb(255, 0, 0), 0));
    EXPECT_EQ(Pixel(220, 20), 0u);
    EXPECT_EQ(Pixel(320, 20), 0u);
}

TEST_F(D3DFrameTest, TheRenderHeapCountsWhatTheFrameTakes) {
    Open();
    StartFrame();
    EXPECT_EQ(frame->GetHeapBytesUsed(), 0);
    ASSERT_NE(frame->AllocRenderHeap(3), nullptr);
    EXPECT_EQ(frame->GetHeapBytesUsed(), int64_t{3} * static_cast<int64_t>(sizeof(BillboardQuad)));
    EXPECT_EQ(frame->AllocRenderHeap(-1), nullptr);
    frame->EndScene();
    EXPECT_EQ(frame->GetHeapPeak(), frame->GetHeapBytesUsed());
}

} // namespace
} // namespace d3dtest
