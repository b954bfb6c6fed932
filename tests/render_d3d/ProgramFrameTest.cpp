/*
 * Builds the hardware frame through MakeD3DFrame on a real SDL main window, draws one empty frame
 * and checks the size of the back buffer read back.
 */
#include "platform/window/SdlWindowSystem.h"
#include "render_d3d/frame/MakeD3DFrame.h"
#include "tests/render_d3d/D3DFixture.h"

#include <gtest/gtest.h>

namespace d3dtest {
namespace {

TEST_F(D3DFrameTest, TheProgramsFrameDrawsOnTheMainWindow) {
    platform::Registry::Install(platform::Registry::Parse("REGEDIT4\n" + VideoSettings(640, 480, 16)));
    std::string error;
    const std::unique_ptr<platform::SdlWindowSystem> sdl = platform::SdlWindowSystem::Open(error);
    ASSERT_TRUE(sdl) << error;
    platform::PrepareGpuWindows(*sdl);
    ASSERT_TRUE(sdl->CreateMainWindow({"VARN5", "Varn5", 640, 480}));
    sdl->ShowMainWindow();
    std::unique_ptr<RenderFrame> made = MakeD3DFrame(*sdl);
    ASSERT_EQ(made->Init(*sdl, 640, 480, 16, 0x40000, 0, 0, 0), 1);
    // The cast to a reference throws if the factory made another kind of frame, which fails the
    // test.
    auto& hardware = dynamic_cast<CD3DFrame&>(*made);
    hardware.BeginFrame();
    hardware.ClearBackground(0, 0, 0);
    hardware.EndScene();
    EXPECT_EQ(hardware.Present(1), 0);
    EXPECT_EQ(hardware.GetDevice()->ReadBackBuffer().size(), size_t{640} * 480);
    // The frame draws into the main window, so it is destroyed first.
    made.reset();
    sdl->DestroyMainWindow();
}

} // namespace
} // namespace d3dtest
