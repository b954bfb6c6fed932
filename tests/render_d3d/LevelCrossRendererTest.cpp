// The demo level streamed from the demo archive and played for a few seconds on both frames: the sky stays
// black, the box riding ahead of the camera and the checkered ground below it agree region by region. The
// software frame maps textures affinely per triangle and samples the nearest texel, the hardware frame maps
// them in perspective and filters: on the ground's large cells near the camera the checks lie a little
// differently, which the wider tolerance of the ground's regions covers; their mean colour is the checks' mix
// in both.

#include "tests/game/DemoLevelEngine.h"
#include "tests/render_d3d/BothFrames.h"

#include <gtest/gtest.h>

#include <vector>

namespace d3dtest {
namespace {

constexpr int kFrames = 150;

std::vector<uint32_t> RunLevel(const std::function<RenderFrameParts()>& makeFrame, ISurfaceBuilder& surfaces,
                               const std::function<std::vector<uint32_t>()>& readPicture) {
    DemoLevelEngine level(makeFrame, surfaces);
    platform::Registry::Install(platform::Registry::Parse("REGEDIT4\n" + VideoSettings(640, 480, 16)));
    level.Enter("level");
    if (::testing::Test::HasFatalFailure()) {
        return {};
    }
    level.Frames(kFrames);
    return readPicture();
}

TEST(LevelCrossRenderer, BothFramesShowTheLevelAlike) {
    if (!GpuAvailable()) {
        GTEST_SKIP() << "no OpenGL 3.3 context from SDL's offscreen driver";
    }
    const std::vector<uint32_t> softPixels = SoftPicture(RunLevel);
    const std::vector<uint32_t> hardPixels = HardPicture(RunLevel);
    ExpectRegionsAlike(softPixels, hardPixels,
                       {
                           {{"sky left", 0, 0, 180, 200, 1.0}, false},
                           {{"sky right", 460, 0, 640, 200, 1.0}, false},
                           {{"box", 260, 180, 380, 300, 1.0}, true},
                       },
                       12.0, 0.04);
    ExpectRegionsAlike(softPixels, hardPixels,
                       {
                           {{"ground left", 0, 380, 200, 480, 1.0}, true},
                           {{"ground right", 440, 380, 640, 480, 1.0}, true},
                       },
                       24.0, 0.04);
}

} // namespace
} // namespace d3dtest
