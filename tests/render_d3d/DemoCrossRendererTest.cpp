// The demo scene, its camera and its turning textured box, drawn on the software frame with software
// surfaces and on the hardware frame with hardware surfaces; the two pictures agree region by region (mean
// colour and coverage) within a tolerance. Differences the frames have by design, and whether they show:
// - depth buffer against ordering table: the hardware frame tests depth per pixel, the software frame
//   sorts its triangles by depth; the box's visible faces never overlap, so both give the same picture;
// - gamma: the hardware frame passes untextured vertex colours through the gamma tables, the software
//   frame does not; the box is textured, so that does not show;
// - sprite brightness: the software frame shows sprite texels at 3/4 of the hardware frame's; the scene
//   has no sprites;
// - the software frame keeps five bits per channel, dithers and samples the nearest texel, the hardware
//   frame filters linearly into a 565 target: the tolerance covers it, as it does a pixel more or less
//   along the edges;
// - the software frame projects a mesh as it is drawn, with the camera of the last render pass, the
//   hardware frame transforms it at the end of the scene: the first frame shows the box on the hardware
//   frame only, so both run two frames.

#include "render_d3d/surface/D3DSurfaceBuilder.h"
#include "render_soft/surface/SoftSurfaceBuilder.h"
#include "tests/render_d3d/D3DFixture.h"
#include "tests/render_d3d/RegionSummary.h"
#include "tests/render_soft/FrameFixture.h"
#include "tests/support/DemoStage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace d3dtest {
namespace {

const std::filesystem::path kSceneFile = std::filesystem::path(VARN5_DEMO_SOURCE) / "scene.txt";

// An eighth of a turn: two faces of the box show, either side of its nearest edge at the screen's centre.
constexpr float kPhase = 0.125f;

TEST(DemoCrossRenderer, BothFramesShowTheDemoSceneAlike) {
    if (!GpuAvailable()) {
        GTEST_SKIP() << "no OpenGL 3.3 context from SDL's offscreen driver";
    }
    frametest::FrameFixture soft;
    ASSERT_EQ(soft.Init(), 1);
    {
        CSoftSurfaceBuilder surfaces;
        DemoStage stage(*soft.frame, surfaces, kSceneFile);
        stage.Run(kPhase);
        stage.Run(kPhase);
    }

    std::string error;
    const auto window = platform::OffscreenGpuWindow::Open(640, 480, error);
    ASSERT_TRUE(window) << error;
    platform::HeadlessWindowSystem windows;
    CD3DFrame hard(std::make_unique<platform::GpuDevice>(window->Native()));
    ASSERT_EQ(hard.Init(windows, 640, 480, 16, 0x40000, 0, 0, 0), 1);
    ASSERT_EQ(hard.GetDevice()->BackBufferBits(), 16);
    std::vector<uint32_t> hardPixels;
    {
        CD3DSurfaceBuilder surfaces;
        DemoStage stage(hard, surfaces, kSceneFile);
        stage.Run(kPhase);
        stage.Run(kPhase);
        EXPECT_GT(hard.GetTriangles(), 0);
        hardPixels = hard.GetDevice()->ReadBackBuffer();
    }

    const auto softPixel = [&](int32_t x, int32_t y) { return Expand565(soft.Screen(x, y)); };
    const auto hardPixel = [&](int32_t x, int32_t y) { return hardPixels[static_cast<size_t>(y) * 640 + x]; };
    constexpr double kChannelTolerance = 12.0;
    constexpr double kCoverageTolerance = 0.03;
    for (const Region& region :
         {Region{"left face", 230, 190, 310, 290, 1.0}, Region{"right face", 330, 190, 410, 290, 1.0},
          Region{"around the box", 180, 100, 460, 380, 1.0}, Region{"left of the box", 0, 0, 180, 480, 1.0},
          Region{"right of the box", 460, 0, 640, 480, 1.0},
          Region{"above the box", 180, 0, 460, 100, 1.0}}) {
        const RegionSummary a = Summarise(region, softPixel);
        const RegionSummary b = Summarise(region, hardPixel);
        EXPECT_NEAR(a.red, b.red, kChannelTolerance) << region.name;
        EXPECT_NEAR(a.green, b.green, kChannelTolerance) << region.name;
        EXPECT_NEAR(a.blue, b.blue, kChannelTolerance) << region.name;
        EXPECT_NEAR(a.coverage, b.coverage, kCoverageTolerance) << region.name;
    }
}

} // namespace
} // namespace d3dtest
