// The software and the hardware frame draw the same primitives through the render-frame contract; their
// pictures agree region by region (mean colour and coverage) within a tolerance. Differences the frames
// have by design:
// - the software frame multiplies sprite texels by the sprite colour over 256, and sprites hand it 1.5
//   times the console colour, so console 128 shows texels at 3/4; the hardware frame shows them whole:
//   sprite regions are compared with the software means scaled by 4/3;
// - the software frame keeps five bits per channel, samples the nearest texel and stretches a quad's
//   texture positions over texels 0 .. size - 1; the hardware frame filters linearly into a 565 target:
//   the tolerance covers it, with textures large enough that one texel more or less hardly shows.
// The depth buffer against the ordering table and the gamma tables on untextured vertex colours do not
// show here: no primitives overlap in depth and the gamma tables are the identity.

#include "tests/render_d3d/D3DFixture.h"
#include "tests/render_d3d/RegionSummary.h"
#include "tests/render_soft/FrameFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace d3dtest {
namespace {

constexpr double kSprite = 4.0 / 3.0;

// The primitives, through the contract only.
void DrawScene(RenderFrame& frame) {
    std::vector<uint32_t> gradient(64 * 64);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            gradient[y * 64 + x] = SourceTexel(x * 4, y * 4, 255 - x * 2, 255);
        }
    }
    std::vector<uint32_t> framed(32 * 32, SourceTexel(0, 0, 0, 0));
    for (uint32_t y = 8; y < 24; ++y) {
        for (uint32_t x = 8; x < 24; ++x) {
            framed[y * 32 + x] = SourceTexel(240, 200, 40, 255);
        }
    }
    const std::vector<uint32_t> glow(4 * 4, SourceTexel(40, 160, 120, 255));
    frame.UploadTexture(1, 64, 64, 32, reinterpret_cast<const uint8_t*>(gradient.data()), 1);
    frame.UploadTexture(2, 32, 32, 32, reinterpret_cast<const uint8_t*>(framed.data()), 1);
    frame.UploadTexture(3, 4, 4, 32, reinterpret_cast<const uint8_t*>(glow.data()), 1);

    frame.SetProjection(30.0f, 1000.0f, 1.5707964f);
    frame.BeginFrame();
    frame.ClearBackground(0, 0, 0);
    const auto quad = [&](float x0, float y0, float x1, float y1, uint16_t texture, uint16_t blend) {
        BillboardQuad* q = frame.AllocRenderHeap(1);
        const float xs[4] = {x0, x1, x0, x1};
        const float ys[4] = {y1, y1, y0, y0};
        for (int i = 0; i < 4; ++i) {
            q->corners[i] = {255, 255, 255, 255, xs[i], ys[i]};
        }
        q->depth = 200.0f;
        q->textureId = texture;
        q->blend = blend;
        frame.SubmitBillboards(q);
    };
    quad(300, 40, 380, 120, 1, 0);  // opaque
    quad(420, 40, 500, 120, 3, 2);  // additive
    quad(300, 200, 380, 280, 2, 0); // opaque with clear texels
    frame.SubmitSprite({40, 40, 104, 104, 63, 63, 0xC0C0C0, 1});
    frame.SubmitSprite({150, 40, 214, 104, 31, 31, 0xC0C0C0, 2});
    frame.SubmitSprite({40, 200, 104, 264, 63, 63, 0x606060, 1}); // half the console intensity
    frame.EndScene();
}

TEST(CrossRenderer, BothFramesDrawTheSamePrimitivesAlike) {
    if (!GpuAvailable()) {
        GTEST_SKIP() << "no OpenGL 3.3 context from SDL's offscreen driver";
    }
    frametest::FrameFixture soft;
    ASSERT_EQ(soft.Init(), 1);
    DrawScene(*soft.frame);
    soft.frame->Present(1);

    std::string error;
    const auto window = platform::OffscreenGpuWindow::Open(640, 480, error);
    ASSERT_TRUE(window) << error;
    platform::HeadlessWindowSystem windows;
    CD3DFrame hard(std::make_unique<platform::GpuDevice>(window->Native()));
    ASSERT_EQ(hard.Init(windows, 640, 480, 16, 0x40000, 0, 0, 0), 1);
    ASSERT_EQ(hard.GetDevice()->BackBufferBits(), 16);
    DrawScene(hard);
    const std::vector<uint32_t> hardPixels = hard.GetDevice()->ReadBackBuffer();

    const auto softPixel = [&](int32_t x, int32_t y) { return Expand565(soft.Screen(x, y)); };
    const auto hardPixel = [&](int32_t x, int32_t y) { return hardPixels[static_cast<size_t>(y) * 640 + x]; };
    constexpr double kChannelTolerance = 12.0;
    constexpr double kCoverageTolerance = 0.05;
    for (const Region& region :
         {Region{"sprite", 40, 40, 104, 104, kSprite}, Region{"framed sprite", 150, 40, 214, 104, kSprite},
          Region{"dim sprite", 40, 200, 104, 264, kSprite},
          Region{"around the sprite", 30, 30, 114, 114, kSprite},
          Region{"opaque quad", 300, 40, 380, 120, 1.0}, Region{"additive quad", 420, 40, 500, 120, 1.0},
          Region{"framed quad", 300, 200, 380, 280, 1.0}, Region{"background", 520, 300, 640, 480, 1.0}}) {
        const RegionSummary a = Summarise(region, softPixel);
        const RegionSummary b = Summarise(region, hardPixel);
        EXPECT_NEAR(a.red * region.softScale, b.red, kChannelTolerance) << region.name;
        EXPECT_NEAR(a.green * region.softScale, b.green, kChannelTolerance) << region.name;
        EXPECT_NEAR(a.blue * region.softScale, b.blue, kChannelTolerance) << region.name;
        EXPECT_NEAR(a.coverage, b.coverage, kCoverageTolerance) << region.name;
    }
}

} // namespace
} // namespace d3dtest
