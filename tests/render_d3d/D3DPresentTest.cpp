/*
 * Runs whole frames on the fixture's window and manually advanced clock, then checks what Present
 * returns and leaves behind. Each test opens the frame in its own mode, draws between StartFrame
 * and EndScene, and reads single pixels or the whole picture back. The cases are a hidden window,
 * the statistics overlay and windowed mode.
 */
#include "tests/render_d3d/D3DFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace d3dtest {
namespace {

TEST_F(D3DFrameTest, LostSurfacesStopTheDrawingUntilTheWindowIsBack) {
    Open();
    UploadFilled(1, 2, 2, SourceTexel(255, 255, 255, 255));
    const auto drawSprite = [&] {
        StartFrame();
        frame->GetTexture(1)->SubmitSprite(0, 0, 10, 10, BlendMode::Half, 128, 128, 128, 0, 1, 0, 1);
        frame->EndScene();
    };
    gpuWindow->Hide();
    EXPECT_FALSE(frame->IsReady());
    drawSprite();
    EXPECT_EQ(Pixel(5, 5), 0u);
    EXPECT_NE(frame->Present(1), 0);
    // Losing the window does not mark the texture yet; the mark appears with the Present that
    // succeeds after Show, and the next draw clears it.
    EXPECT_FALSE(frame->GetTexture(1)->IsReloadNeeded());

    gpuWindow->Show();
    EXPECT_EQ(frame->Present(1), 0);
    EXPECT_TRUE(frame->IsReady());
    EXPECT_TRUE(frame->GetTexture(1)->IsReloadNeeded());
    drawSprite();
    EXPECT_FALSE(frame->GetTexture(1)->IsReloadNeeded());
    EXPECT_TRUE(ColourNear(Pixel(5, 5), Rgb(255, 255, 255)));
}

TEST_F(D3DFrameTest, TheStatisticsOverlayWritesItsLinesAndEmptiesTheHeapCount) {
    Open(VideoSettings(640, 480, 32), 1);
    StartFrame();
    frame->AllocRenderHeap(2);
    frame->EndScene();
    counter.AdvanceMs(50);
    EXPECT_EQ(frame->Present(0), 0);
    EXPECT_EQ(frame->GetHeapBytesUsed(), 0);
    EXPECT_GT(frame->GetHeapPeak(), 0);
    const std::vector<uint32_t> pixels = Pixels();
    const auto white = [&](int32_t y0, int32_t y1) {
        // Scans rows y0 up to but not including y1: white(80, 88) covers offsets 51200 to 56319.
        return std::count(pixels.begin() + y0 * 640, pixels.begin() + y1 * 640, 0xFFFFFFu);
    };
    EXPECT_GT(white(0, 8), 0);   // "FPS = 0.00"
    EXPECT_GT(white(80, 88), 0); // "DIPs per frame : 0"
    EXPECT_EQ(white(96, 480), 0);
    // The frame rate is measured over ten frames: 0.00 until then.
    for (int i = 0; i < 9; ++i) {
        counter.AdvanceMs(50);
        frame->Present(0);
        // The Present before the loop is the first, so i = 8 is the tenth: 10 frames in 500 ms
        // make 20.
        EXPECT_EQ(frame->GetFrameRate(), i < 8 ? 0.0 : 20.0) << i;
    }
}

TEST_F(D3DFrameTest, AWindowedFrameShowsItsBackBuffer) {
    Make(VideoSettings(640, 480, 16, true), 300, 200);
    ASSERT_EQ(Init(), 1);
    StartFrame(0, 255, 0);
    frame->EndScene();
    EXPECT_EQ(frame->Present(1), 0);
    EXPECT_TRUE(ColourNear(Pixel(299, 199), Rgb(0, 255, 0), 0));
}

} // namespace
} // namespace d3dtest
