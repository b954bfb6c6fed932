// Every visual of the demo scene (the camera, the turning box, the text, the sprite, the billboard, the
// particles and the character carrying the box along its path), streamed from the demo archive into an
// engine on the software frame with software surfaces and on the hardware frame with hardware surfaces; the
// two pictures agree region by region (mean colour and coverage) within a tolerance. Differences the frames
// have by design, and whether they show:
// - depth buffer against ordering table: the hardware frame tests depth per pixel, the software frame
//   sorts its triangles by depth; no two visuals overlap and a box's visible faces never do, so both give
//   the same picture;
// - gamma: the hardware frame passes untextured vertex colours through the gamma tables, the software
//   frame does not; every visual is textured, so that does not show;
// - images of the 2D pass: the software frame shows the text and the sprite, both at console colour 128,
//   at 3/4 of the hardware frame's brightness: their regions compare with the software means times 4/3;
// - the software frame keeps five bits per channel, dithers and samples the nearest texel, the hardware
//   frame filters linearly into a 565 target: the tolerance covers it, as it does a pixel more or less
//   along the edges.
// Both runs start the particle generators afresh and step the same manual clock, so the particles fly
// alike.

#include "foundation/util/Rand15.h"
#include "graphics/effects/ParticleRandom.h"
#include "render_d3d/surface/D3DSurfaceBuilder.h"
#include "tests/graphics/DemoFixture.h"
#include "tests/render_d3d/D3DFixture.h"
#include "tests/render_d3d/RegionSummary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace d3dtest {
namespace {

using demo_test::At;
using demo_test::DemoEngine;

constexpr int kFrames = 40;

// The text and the sprite up left and down left, the billboard up left of the centre, the particles up
// right of it, the character's box below the centre, the box alone down right.
void SetScript(DemoEngine& engine) {
    engine.stage.script.visuals = {
        {demo::kCharacterEntry, At(1200.0f, 0.0f, -150.0f), 0.25f, 1.0f / 64},
        {demo::kBillBoardEntry, At(1000.0f, 300.0f, 150.0f)},
        {demo::kEmitterEntry, At(1000.0f, -300.0f, 100.0f)},
        {demo::kMeshEntry, At(1500.0f, -600.0f, -300.0f), 0.125f, 1.0f / 32},
    };
    engine.stage.script.overlays = {{demo::kFontEntry, 250, 250, "DEMO"},
                                    {demo::kSpriteEntry, 250, 2500, ""}};
}

// The picture after the demo's frames on the frame makeFrame gives, with surfaces from the builder, read
// by readPicture while the engine still runs; full screen at 640 x 480 x 16.
std::vector<uint32_t> RunDemo(const std::function<RenderFrameParts()>& makeFrame, ISurfaceBuilder& surfaces,
                              const std::function<std::vector<uint32_t>()>& readPicture) {
    ResetParticleRandom();
    Rand15Seed(1);
    DemoEngine engine(makeFrame, surfaces);
    platform::Registry::Install(platform::Registry::Parse("REGEDIT4\n" + VideoSettings(640, 480, 16)));
    SetScript(engine);
    engine.Run(kFrames);
    return readPicture();
}

TEST(DemoCrossRenderer, BothFramesShowEveryVisualOfTheDemoAlike) {
    if (!GpuAvailable()) {
        GTEST_SKIP() << "no OpenGL 3.3 context from SDL's offscreen driver";
    }
    std::vector<uint32_t> softPixels;
    {
        CSoftSurfaceBuilder surfaces;
        platform::HeadlessDisplay* display = nullptr;
        softPixels =
            RunDemo([&] { return MakeHeadlessSoftFrame(SoftFrameSize::Size640x480, display); }, surfaces,
                    [&] {
                        std::vector<uint32_t> pixels;
                        for (int32_t y = 0; y < 480; ++y) {
                            for (int32_t x = 0; x < 640; ++x) {
                                pixels.push_back(Expand565(ScreenPixel(*display, x, y)));
                            }
                        }
                        return pixels;
                    });
    }
    ASSERT_EQ(softPixels.size(), size_t{640} * 480);

    std::string error;
    const auto window = platform::OffscreenGpuWindow::Open(640, 480, error);
    ASSERT_TRUE(window) << error;
    std::vector<uint32_t> hardPixels;
    {
        CD3DSurfaceBuilder surfaces;
        CD3DFrame* hard = nullptr;
        hardPixels = RunDemo(
            [&] {
                auto frame =
                    std::make_unique<CD3DFrame>(std::make_unique<platform::GpuDevice>(window->Native()));
                hard = frame.get();
                return frame;
            },
            surfaces,
            [&] {
                EXPECT_EQ(hard->GetDevice()->BackBufferBits(), 16);
                EXPECT_GT(hard->GetTriangles(), 0);
                return hard->GetDevice()->ReadBackBuffer();
            });
    }
    ASSERT_EQ(hardPixels.size(), size_t{640} * 480);

    const auto softPixel = [&](int32_t x, int32_t y) { return softPixels[static_cast<size_t>(y) * 640 + x]; };
    const auto hardPixel = [&](int32_t x, int32_t y) { return hardPixels[static_cast<size_t>(y) * 640 + x]; };
    constexpr double kChannelTolerance = 12.0;
    constexpr double kCoverageTolerance = 0.04;
    constexpr double kImage = 4.0 / 3.0;
    const struct {
        Region region;
        bool drawn; // else it stays black in both
    } regions[] = {
        {{"text", 20, 20, 110, 90, kImage}, true},
        {{"sprite", 20, 380, 110, 470, kImage}, true},
        {{"billboard", 140, 130, 240, 220, 1.0}, true},
        {{"particles", 420, 110, 490, 215, 1.0}, true},
        {{"character", 180, 230, 340, 370, 1.0}, true},
        {{"box", 420, 260, 580, 400, 1.0}, true},
        {{"between the images", 0, 100, 130, 370, 1.0}, false},
        {{"top right", 500, 0, 640, 100, 1.0}, false},
        {{"bottom middle", 120, 410, 640, 480, 1.0}, false},
    };
    for (const auto& [region, drawn] : regions) {
        const RegionSummary a = Summarise(region, softPixel);
        const RegionSummary b = Summarise(region, hardPixel);
        EXPECT_NEAR(a.red * region.softScale.red, b.red, kChannelTolerance) << region.name;
        EXPECT_NEAR(a.green * region.softScale.green, b.green, kChannelTolerance) << region.name;
        EXPECT_NEAR(a.blue * region.softScale.blue, b.blue, kChannelTolerance) << region.name;
        EXPECT_NEAR(a.coverage, b.coverage, kCoverageTolerance) << region.name;
        EXPECT_EQ(b.coverage > 0.0, drawn) << region.name;
    }
}

} // namespace
} // namespace d3dtest
