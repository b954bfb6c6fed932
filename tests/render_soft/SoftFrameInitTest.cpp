/*
 * Checks the set-up of a CSoftFrame on a headless display, then its projection and its per-frame
 * render heap. The fixture is built from a frame size, a display configuration and a settings
 * text; a test arranges its failure on the display, folder or registry before it calls Init, which
 * returns 1 on success and 0 on failure. Failures are seen through the recorded message boxes and
 * through a TraceCapture that has to exist before the call it listens to. The heap tests follow
 * the usage and peak counters through allocation, EndScene and BeginFrame.
 */
#include "platform/TraceSink.h"
#include "tests/render_soft/FrameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

namespace {

using frametest::FrameFixture;
using frametest::VideoSettings;
using platform::CooperationResult;
using platform::HeadlessDisplay;
using platform::HeadlessDisplayConfig;

// A failed set-up shows the caption and text of "Render.lan" in the error box, the cursor shown.
void ExpectTheFatalBox(const FrameFixture& f) {
    // An ASSERT in a helper leaves just the helper, so the calling test goes on. It is needed here
    // because back() on an empty list is undefined.
    ASSERT_FALSE(f.window.MessageBoxes().empty());
    // The last box is taken, since a failed full-screen cooperation shows another box before this
    // one.
    const platform::MessageBoxRecord& box = f.window.MessageBoxes().back();
    EXPECT_EQ(box.caption, "Render error\n");
    EXPECT_EQ(box.text, "The display could not be set up.\n");
    EXPECT_EQ(box.icon, platform::MessageBoxIcon::Error);
    EXPECT_TRUE(box.cursorShown);
}

TEST(FrameInit, FullScreenSetsItsOwnModeAtTheSettingsDepth) {
    // The settings ask for 800x600 but the frame is built for 640x480. The mode follows the
    // frame's size and takes no more than the 16 bits from the settings.
    FrameFixture f(SoftFrameSize::Size640x480, {}, VideoSettings(800, 600, 16));
    ASSERT_EQ(f.Init(), 1);
    EXPECT_TRUE(f.display.IsFullScreen());
    ASSERT_TRUE(f.display.Mode());
    EXPECT_EQ(f.display.Mode()->width, 640);
    EXPECT_EQ(f.display.Mode()->height, 480);
    EXPECT_EQ(f.display.ModeBitsPerPixel(), 16);
    EXPECT_EQ(f.frame->GetWidth(), 640);
    EXPECT_EQ(f.frame->GetHeight(), 480);
    EXPECT_EQ(f.frame->GetBitsPerPixel(), 16);
    EXPECT_EQ(f.frame->IsWindowed(), 0);
    EXPECT_EQ(f.frame->GetBackBuffer(), f.display.FlipChainBackBuffer());
    EXPECT_TRUE(f.frame->GetMediaFolder().empty());
    EXPECT_TRUE(f.window.MessageBoxes().empty());
}

TEST(FrameInit, WindowedTakesTheClientAreaAndTheDesktopFormat) {
    HeadlessDisplayConfig config;
    config.desktopFormat = platform::kRgb555;
    config.screenWidth = 1024;
    config.screenHeight = 768;
    // Left, top, width and height: the frame takes 600x400 from here, not the 640x480 of its build
    // or settings. In the same way the 32 bits of the settings give way to the 16 of the desktop
    // format.
    config.clientArea = {40, 30, 600, 400};
    FrameFixture f(SoftFrameSize::Size640x480, config, VideoSettings(640, 480, 32, true));
    ASSERT_EQ(f.Init(), 1);
    EXPECT_FALSE(f.display.IsFullScreen());
    // A windowed set-up must leave the display mode unset, because the desktop keeps its own.
    EXPECT_FALSE(f.display.Mode());
    EXPECT_EQ(f.frame->GetWidth(), 600);
    EXPECT_EQ(f.frame->GetHeight(), 400);
    EXPECT_EQ(f.frame->GetBitsPerPixel(), 16);
    platform::DisplaySurface* back = f.frame->GetBackBuffer();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Width(), 600);
    EXPECT_EQ(back->Height(), 400);
    EXPECT_EQ(back->Format(), platform::kRgb555);
}

TEST(FrameInit, TheAntialiasingHintGoesOnTheSurfaceThatIsDrawnInto) {
    for (const bool windowed : {false, true}) {
        FrameFixture f(SoftFrameSize::Size640x480, {}, VideoSettings(640, 480, 16, windowed, true));
        ASSERT_EQ(f.Init(), 1);
        // Full screen draws into the flip chain that belongs to the primary surface, a window into
        // an offscreen surface. Exactly one of the two carries the hint in either case.
        EXPECT_EQ(f.display.PrimaryAntialiasHint(), !windowed);
        EXPECT_EQ(f.display.OffscreenAntialiasHint(), windowed);
    }
}

TEST(FrameInit, WithoutRenderLanABoxIsShownAndTheDisplayIsNotTouched) {
    FrameFixture f;
    // The box texts normally come from this file, so its absence has to be reported with fixed
    // wording. Init stops there, before a primary surface or back buffer exists.
    std::filesystem::remove(f.folder.Path() / "Render.lan");
    EXPECT_EQ(f.Init(), 0);
    ASSERT_EQ(f.window.MessageBoxes().size(), 1u);
    EXPECT_EQ(f.window.MessageBoxes()[0].text, "Could not open Render.lan");
    EXPECT_EQ(f.window.MessageBoxes()[0].caption, "Error!");
    EXPECT_EQ(f.window.MessageBoxes()[0].icon, platform::MessageBoxIcon::Error);
    EXPECT_TRUE(f.window.MessageBoxes()[0].cursorShown);
    EXPECT_EQ(f.display.Primary(), nullptr);
    EXPECT_EQ(f.frame->GetBackBuffer(), nullptr);
}

TEST(FrameInit, RenderLanLinesFillTheThreeTexts) {
    const std::string longLine(600, 'x');
    const struct {
        const char* name;
        std::string file;
        std::string caption, text, line3;
    } cases[] = {
        {"three lines", "A\nB\nC\nD\n", "A\n", "B\n", "C\n"},
        {"one line repeats", "Only\n", "Only\n", "Only\n", "Only\n"},
        {"empty file", "", "", "", ""},
        {"long line is cut", longLine + "\n", std::string(511, 'x'), std::string(81, 'x') + "\n",
         std::string(81, 'x') + "\n"},
    };
    for (const auto& c : cases) {
        FrameFixture f;
        f.folder.Write("render.LAN", c.file);
        // With this name removed, the texts can come from render.LAN alone, so the file has to be
        // found whatever the case of its name.
        std::filesystem::remove(f.folder.Path() / "Render.lan");
        ASSERT_EQ(f.Init(), 1) << c.name;
        EXPECT_EQ(f.frame->GetErrorCaption(), c.caption) << c.name;
        EXPECT_EQ(f.frame->GetErrorText(), c.text) << c.name;
        EXPECT_EQ(f.frame->GetErrorLine3(), c.line3) << c.name;
    }
}

TEST(FrameInit, SettingsNamingAVideoDeviceFailTheSetUp) {
    FrameFixture f(SoftFrameSize::Size640x480, {},
                   VideoSettings(640, 480, 16, false, false,
                                 "\"Video_Driver\"=\"{0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}\"\n"));
    platform::TraceCapture trace;
    EXPECT_EQ(f.Init(), 0);
    EXPECT_NE(trace.Text().find("video device or driver"), std::string::npos);
    // The device setting is rejected before the display is touched, hence no primary surface.
    EXPECT_EQ(f.display.Primary(), nullptr);
    ExpectTheFatalBox(f);
}

// Each cooperation result has its own text in a first box without an icon, and the general fatal
// box follows. The trailing spaces belong to the texts and are compared too. A result outside the
// named ones still opens both boxes.
TEST(FrameInit, AFailedFullScreenCooperationShowsTheErrorName) {
    const struct {
        CooperationResult result;
        const char* text;
    } cases[] = {
        {CooperationResult::InvalidObject, "DDERR_INVALIDOBJECT "},
        {CooperationResult::InvalidParams, "DDERR_INVALIDPARAMS  "},
        {CooperationResult::OutOfMemory, "DDERR_OUTOFMEMORY  "},
        {CooperationResult::WindowSubclassed, "DDERR_HWNDSUBCLASSED "},
        {CooperationResult::WindowAlreadySet, "DDERR_HWNDALREADYSET "},
        {CooperationResult::ExclusiveModeAlreadySet, "DDERR_EXCLUSIVEMODEALREADYSET"},
        {CooperationResult::Other, ""},
    };
    for (const auto& c : cases) {
        FrameFixture f;
        f.display.SetCooperationAnswer(c.result);
        platform::TraceCapture trace;
        EXPECT_EQ(f.Init(), 0);
        // The error's name, then the fatal box.
        ASSERT_EQ(f.window.MessageBoxes().size(), 2u);
        EXPECT_EQ(f.window.MessageBoxes()[0].text, c.text);
        EXPECT_EQ(f.window.MessageBoxes()[0].caption, "Error!");
        EXPECT_EQ(f.window.MessageBoxes()[0].icon, platform::MessageBoxIcon::None);
        EXPECT_TRUE(f.window.MessageBoxes()[0].cursorShown);
        EXPECT_EQ(f.window.MessageBoxes()[1].caption, "Render error\n");
        EXPECT_NE(trace.Text().find("Could not set cooperative status for fullscreen mode"),
                  std::string::npos);
    }
}

// Each row breaks one step and expects that step's own report in the trace. Both window modes have
// rows because they take different paths and word some reports differently.
TEST(FrameInit, EveryFailedStepEndsTheSetUpWithItsReport) {
    const struct {
        bool windowed;
        int step; // -1: cooperation, else a HeadlessDisplay::Step
        const char* report;
    } cases[] = {
        {false, static_cast<int>(HeadlessDisplay::Step::Connect), "Could not initialize DirectDraw"},
        {false, static_cast<int>(HeadlessDisplay::Step::Mode), "Could not set display mode"},
        {false, static_cast<int>(HeadlessDisplay::Step::Primary), "Could not create primary surface"},
        {false, static_cast<int>(HeadlessDisplay::Step::BackBuffer),
         "Could not create back buffer surface\n"},
        {true, -1, "Could not set cooperative status for windowed mode"},
        {true, static_cast<int>(HeadlessDisplay::Step::Primary), "Could not create primary surface"},
        {true, static_cast<int>(HeadlessDisplay::Step::BackBuffer),
         "Could not create back buffer surface (windowed mode)"},
    };
    for (const auto& c : cases) {
        FrameFixture f(SoftFrameSize::Size640x480, {}, VideoSettings(640, 480, 16, c.windowed));
        // Cooperation is not a HeadlessDisplay::Step but an answer the display gives, so it is
        // made to fail in another way than the rest.
        if (c.step < 0) {
            f.display.SetCooperationAnswer(CooperationResult::InvalidParams);
        } else {
            f.display.Fail(static_cast<HeadlessDisplay::Step>(c.step));
        }
        platform::TraceCapture trace;
        EXPECT_EQ(f.Init(), 0) << c.report;
        EXPECT_NE(trace.Text().find(c.report), std::string::npos) << c.report << " / " << trace.Text();
        ExpectTheFatalBox(f);
    }
}

// A depth of 0, absent settings and settings that cannot be parsed all leave the 16 bits the
// caller passed in. A depth that is given but cannot be used, such as 8, is an error and does not
// fall back.
TEST(FrameInit, SettingsWithoutADepthKeepTheCallersAndAnUnusableDepthFails) {
    const struct {
        const char* name;
        std::optional<std::string> settings; // none: a file the reader refuses
        int32_t result;
    } cases[] = {
        {"no depth", VideoSettings(640, 480, 0), 1},
        {"no settings", "", 1},
        {"refused settings", std::nullopt, 1},
        {"8 bits", VideoSettings(640, 480, 8), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameFixture f(SoftFrameSize::Size640x480, {}, c.settings.value_or(""));
        if (!c.settings) {
            // Installed after the fixture is built and before Init, so that Init meets the refused
            // registry and not the empty settings the fixture was given.
            platform::Registry::Install(platform::Registry::Parse("not a registry export"));
        }
        EXPECT_EQ(f.Init(), c.result);
        if (c.result == 1) {
            EXPECT_EQ(f.display.ModeBitsPerPixel(), 16);
            EXPECT_EQ(f.frame->GetBitsPerPixel(), 16);
            EXPECT_TRUE(f.window.MessageBoxes().empty());
        } else {
            ExpectTheFatalBox(f);
        }
    }
}

TEST(FrameCamera, ProjectionScalesFollowTheFieldOfViewAndTheDisplay) {
    FrameFixture f;
    ASSERT_EQ(f.Init(), 1);
    // Half of a 90 degree field of view is 45 degrees, whose cotangent is 1, the x scale. The y
    // scale is that times width over height, 640 / 480.
    f.frame->SetProjection(30.0f, 1000.0f, std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(f.frame->GetProjScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(f.frame->GetProjScaleY(), 640.0f / 480.0f);
    const Matrix44& m = f.frame->GetProjectionMatrix();
    // The far distance is raised to 50000.
    const float q = 50000.0f / (50000.0f - 30.0f);
    EXPECT_FLOAT_EQ(m.m[0], 1.0f);
    EXPECT_FLOAT_EQ(m.m[5], 640.0f / 480.0f);
    EXPECT_FLOAT_EQ(m.m[10], q);
    EXPECT_EQ(m.m[11], 1.0f);
    EXPECT_FLOAT_EQ(m.m[14], -q * 30.0f);
    for (const int zero : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15}) {
        EXPECT_EQ(m.m[zero], 0.0f) << zero;
    }

    // 50000 is a lower limit and not a fixed value: a larger far distance is used as it is.
    f.frame->SetProjection(30.0f, 80000.0f, std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(f.frame->GetProjectionMatrix().m[10], 80000.0f / (80000.0f - 30.0f));
}

TEST(FrameHeap, QuadsComeZeroedFromTheHeapUntilTheNextFrame) {
    FrameFixture f;
    ASSERT_EQ(f.Init(), 1);
    BillboardQuad* first = f.frame->AllocRenderHeap(2);
    ASSERT_NE(first, nullptr);
    // Dirties the second quad, so that the zero read after BeginFrame proves that the memory is
    // cleared again when it is lent again.
    first[1].depth = 5.0f;
    BillboardQuad* next = f.frame->AllocRenderHeap(1);
    // Two quads of 60 bytes lie between the pointers, so allocations follow each other without a
    // gap. Three quads make the usage 180.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(next) - reinterpret_cast<uint8_t*>(first), 120);
    EXPECT_EQ(f.frame->GetHeapUsage(), 180);
    f.frame->EndScene();
    EXPECT_EQ(f.frame->GetHeapPeak(), 180);

    // Starts lending from the beginning again, so pointers from the frame before now share memory
    // with new quads and must not be kept.
    f.frame->BeginFrame();
    BillboardQuad* again = f.frame->AllocRenderHeap(2);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again[1].depth, 0.0f);
    // The usage runs on until the statistics overlay shows it.
    EXPECT_EQ(f.frame->GetHeapUsage(), 300);
}

TEST(FrameHeap, LargeRequestsGrowTheHeapAndBadCountsAreRefused) {
    FrameFixture f;
    ASSERT_EQ(f.Init(), 1);
    BillboardQuad* many = f.frame->AllocRenderHeap(10000);
    ASSERT_NE(many, nullptr);
    // Writes to the last quad, to show that the grown heap really reaches that far.
    many[9999].depth = 1.0f;
    platform::TraceCapture trace;
    EXPECT_EQ(f.frame->AllocRenderHeap(-1), nullptr);
    // At 60 bytes each, this count needs far more bytes than an int32_t can hold. A refused
    // request returns null and adds nothing, so the usage stays at 10000 * 60.
    EXPECT_EQ(f.frame->AllocRenderHeap(INT32_MAX), nullptr);
    EXPECT_EQ(f.frame->GetHeapUsage(), 600000);
}

TEST(FrameHeap, NothingIsLentBeforeInit) {
    FrameFixture f;
    platform::TraceCapture trace;
    // The heap exists from Init on. Before that a request gives null and Present returns 0 without
    // a display to show anything on.
    EXPECT_EQ(f.frame->AllocRenderHeap(1), nullptr);
    EXPECT_EQ(f.frame->Present(1), 0);
}

} // namespace
