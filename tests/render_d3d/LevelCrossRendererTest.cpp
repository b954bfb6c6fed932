// The demo level streamed from the demo archive and played for a few seconds on both frames: the sky stays
// black, the player standing ahead of the camera and the checkered ground beside it agree region by region
// (the score panel in the corners is left out). The software frame maps textures affinely per triangle and
// samples the nearest texel, the hardware frame maps them in perspective and filters: on the ground's large
// cells near the camera the checks lie a little differently, which the wider tolerance of the ground's
// regions covers; their mean colour is the checks' mix in both.

#include "tests/game/DemoLevelEngine.h"
#include "tests/render_d3d/BothFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace d3dtest {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

constexpr int kFrames = 150;

// The system keyboard that steers the level's player.
const std::string kKeyboardSettings = Dword("Input_GUIDCount", 1) +
                                      "\"Input_GUID1\"=\"{6F1D2B61-D5A0-11CF-BFC7-444553540000}\"\n" +
                                      Dword("Input_GUID1Type", 0);

std::vector<uint32_t> RunLevel(const std::function<RenderFrameParts()>& makeFrame, ISurfaceBuilder& surfaces,
                               const std::function<std::vector<uint32_t>()>& readPicture) {
    DemoLevelEngine level(makeFrame, surfaces);
    platform::Registry::Install(
        platform::Registry::Parse("REGEDIT4\n" + VideoSettings(640, 480, 16) + kKeyboardSettings));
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
    if (kAddressSanitizer) {
        GTEST_SKIP() << "under CTest the leak checker's tracer faults at exit after this test passes";
    }
    const std::vector<uint32_t> softPixels = SoftPicture(RunLevel);
    const std::vector<uint32_t> hardPixels = HardPicture(RunLevel);
    ExpectRegionsAlike(softPixels, hardPixels,
                       {
                           // Right of the gun's magazine display in the top left corner.
                           {{"sky left", 80, 0, 180, 80, 1.0}, false},
                           {{"sky right", 460, 0, 640, 150, 1.0}, false},
                           {{"player", 260, 60, 420, 220, 1.0}, true},
                       },
                       12.0, 0.04);
    ExpectRegionsAlike(softPixels, hardPixels,
                       {
                           {{"ground left", 0, 220, 200, 320, 1.0}, true},
                           {{"ground right", 460, 250, 640, 320, 1.0}, true},
                       },
                       24.0, 0.04);
}

} // namespace
} // namespace d3dtest
