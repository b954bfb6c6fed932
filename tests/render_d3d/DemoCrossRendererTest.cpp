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
#include "tests/graphics/DemoFixture.h"
#include "tests/render_d3d/BothFrames.h"

#include <gtest/gtest.h>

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
    const std::vector<uint32_t> softPixels = SoftPicture(RunDemo);
    const std::vector<uint32_t> hardPixels = HardPicture(RunDemo);
    constexpr double kImage = 4.0 / 3.0;
    ExpectRegionsAlike(softPixels, hardPixels,
                       {
                           {{"text", 20, 20, 110, 90, kImage}, true},
                           {{"sprite", 20, 380, 110, 470, kImage}, true},
                           {{"billboard", 140, 130, 240, 220, 1.0}, true},
                           {{"particles", 420, 110, 490, 215, 1.0}, true},
                           {{"character", 180, 230, 340, 370, 1.0}, true},
                           {{"box", 420, 260, 580, 400, 1.0}, true},
                           {{"between the images", 0, 100, 130, 370, 1.0}, false},
                           {{"top right", 500, 0, 640, 100, 1.0}, false},
                           {{"bottom middle", 120, 410, 640, 480, 1.0}, false},
                       },
                       12.0, 0.04);
}

} // namespace
} // namespace d3dtest
