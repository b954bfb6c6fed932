/*
 * Checks how the hardware frame's Init turns the registry's video settings, the window and
 * "Render.lan" into a display mode and message lines, and what a failure leaves behind. The
 * fixture's SetUp writes "Render.lan" into a temporary current folder, Make installs the settings
 * and builds window and frame, and Init then reads them, so a test changes file or settings before
 * that call. Init gives 1 on success and 0 without "Render.lan"; a display mode that cannot be set
 * ends the process, so that case runs in a child process. The depth format choice and the
 * "RError.txt" writer are tested without a frame.
 */
#include "render_d3d/frame/FatalErrorReport.h"
#include "tests/render_d3d/D3DFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace d3dtest {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
    // Binary, so that the CR LF pairs are compared byte for byte. A missing file gives an empty
    // string and fails the comparison.
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

TEST_F(D3DFrameTest, FullScreenTakesTheModeOfTheSettings) {
    // The fixture's Init passes 640 x 480, so a width of 800 can only come from the settings.
    Make(VideoSettings(800, 600, 16));
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(GetRenderFrame(), frame.get());
    EXPECT_EQ(frame->GetWidth(), 800);
    EXPECT_EQ(frame->GetHeight(), 600);
    EXPECT_EQ(frame->GetDepth(), 16);
    EXPECT_FALSE(frame->IsWindowed());
    EXPECT_EQ(frame->GetDevice()->BackBufferBits(), 16);
    ASSERT_NE(frame->GetBackBuffer(), nullptr);
    EXPECT_EQ(frame->GetBackBuffer()->Width(), 800);
    EXPECT_EQ(frame->GetBackBuffer()->Format(), platform::kRgb565);
    EXPECT_TRUE(frame->GetMediaFolder().empty());
    EXPECT_TRUE(frame->IsReady());
    EXPECT_EQ(frame->GetRenderLanLine(0), "Render error\n");
    EXPECT_EQ(frame->GetRenderLanLine(1), "The display could not be set up.\n");
    EXPECT_EQ(frame->GetRenderLanLine(2), "Third line\n");
}

TEST_F(D3DFrameTest, WindowedTakesTheClientAreaAndTheDesktopDepth) {
    // The window is smaller than the mode in the settings, which shows that the size comes from
    // the client area and the settings' 800 x 600 is passed over.
    Make(VideoSettings(800, 600, 16, true), 600, 400);
    ASSERT_EQ(Init(), 1);
    EXPECT_TRUE(frame->IsWindowed());
    EXPECT_EQ(frame->GetWidth(), 600);
    EXPECT_EQ(frame->GetHeight(), 400);
    EXPECT_EQ(frame->GetDepth(), frame->GetDevice()->DesktopBitsPerPixel());
    EXPECT_EQ(frame->GetDevice()->BackBufferWidth(), 600);
    EXPECT_EQ(Pixels().size(), size_t{600} * 400);
}

TEST_F(D3DFrameTest, SettingsWithoutAModeKeepTheArgumentsAndAnyDeviceIsTheDefault) {
    // The key has a device but no width, height or depth, so the 640, 480 and 16 passed to Init
    // remain.
    Make("[HKEY_LOCAL_MACHINE\\Software\\OLM\\604]\n\"Video_Device\"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,"
         "0d,0e,0f,10\n");
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(frame->GetWidth(), 640);
    EXPECT_EQ(frame->GetHeight(), 480);
    EXPECT_EQ(frame->GetDepth(), 16);
}

TEST_F(D3DFrameTest, TheAntialiasingSettingMultisamplesTheTargetInEitherMode) {
    for (const bool windowed : {false, true}) {
        for (const bool antialias : {false, true}) {
            SCOPED_TRACE(std::string(windowed ? "windowed" : "full screen") +
                         (antialias ? ", antialiased" : ""));
            Make(VideoSettings(640, 480, 32, windowed, antialias), 640, 480);
            ASSERT_EQ(Init(), 1);
            EXPECT_EQ(frame->GetDevice()->BackBufferSamples() > 0, antialias);
            // The picture still reaches the screen and the read-back, and a movie frame the target.
            StartFrame(10, 20, 30);
            // The tolerance leaves room for a target of five or six bits per channel: 30 cut to
            // five bits is 24.
            EXPECT_TRUE(ColourNear(Pixel(320, 240), Rgb(10, 20, 30), 8));
            platform::SurfaceLock lock;
            ASSERT_TRUE(frame->GetBackBuffer()->Lock(lock));
            // Rows are pitch bytes apart, which may be more than two bytes per pixel times the
            // width. 0xF800 is full red in 565.
            for (int32_t y = 0; y < lock.height; ++y) {
                for (int32_t x = 0; x < lock.width; ++x) {
                    const uint16_t red = 0xF800;
                    std::memcpy(lock.bits + static_cast<size_t>(y) * lock.pitch + 2 * static_cast<size_t>(x),
                                &red, 2);
                }
            }
            frame->GetBackBuffer()->Unlock();
            // With the flag set, the black clear in StartFrame must leave the red picture
            // standing. The next round expects its own clear colour again, so the flag must not
            // outlast this one.
            MovieFrameDrawn = 1;
            StartFrame();
            EXPECT_TRUE(ColourNear(Pixel(320, 240), Rgb(255, 0, 0), 0));
            EXPECT_EQ(frame->Present(1), 0);
            // The frame's device was built on the current window, and Make replaces the window
            // before the frame; the frame therefore has to go first.
            frame.reset();
        }
    }
}

TEST(ChooseZBufferFormat, TakesTheFirstFormatOfTheRequestedDepth) {
    const platform::GpuDepthFormat formats[] = {{16, 0}, {32, 8}, {32, 0}};
    const struct {
        int32_t bits;
        platform::GpuDepthFormat chosen;
        size_t asked; // formats the enumeration offered before it stopped
    } cases[] = {{16, {16, 0}, 1}, {32, {32, 8}, 2}, {24, {24, 0}, 3}};
    // The callback returns true to be offered the next format and false to stop. For 32 bits it
    // passes over {16, 0} and takes {32, 8}, so {32, 0} is not offered. For 24 bits nothing
    // matches: all three are offered and the request keeps the {24, 0} it started with.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        CD3DFrame::ZBufferRequest request{{c.bits, 0}};
        size_t asked = 0;
        // The bound is tested before the increment, so asked also counts the format that stopped
        // the loop and ends at 3 when none fits.
        while (asked < std::size(formats) && CD3DFrame::ChooseZBufferFormat(&formats[asked++], &request)) {
        }
        EXPECT_EQ(request.format, c.chosen);
        EXPECT_EQ(asked, c.asked);
    }
    CD3DFrame::ZBufferRequest request{{16, 0}};
    // Without a format or a request there is nothing to choose, and the enumeration stops.
    EXPECT_FALSE(CD3DFrame::ChooseZBufferFormat(nullptr, &request));
    EXPECT_FALSE(CD3DFrame::ChooseZBufferFormat(&formats[1], nullptr));
}

TEST_F(D3DFrameTest, WithoutRenderLanInitShowsTheBoxAndFails) {
    std::filesystem::remove(folder.Path() / "Render.lan");
    Make();
    // Hidden beforehand, so that cursorShown below proves that Init brought the cursor back before
    // the box.
    windows.HideCursor();
    EXPECT_EQ(Init(), 0);
    ASSERT_EQ(windows.MessageBoxes().size(), 1u);
    EXPECT_EQ(windows.MessageBoxes()[0].text, "Could not open Render.lan");
    EXPECT_EQ(windows.MessageBoxes()[0].caption, "Error!");
    EXPECT_EQ(windows.MessageBoxes()[0].icon, platform::MessageBoxIcon::Error);
    EXPECT_TRUE(windows.MessageBoxes()[0].cursorShown);
    // No back buffer exists after the failure.
    EXPECT_EQ(frame->GetDevice()->BackBufferBits(), 0);
    EXPECT_FALSE(frame->IsReady());
}

TEST_F(D3DFrameTest, RenderLanLinesAreKeptAsReadAndAMissingOneRepeatsTheLineBefore) {
    struct Case {
        std::string file;
        std::string line1, line2, line3;
    };
    // Longer than one read: the first takes 519 characters and keeps 511 of them, the second gets
    // the remaining 81 with the newline, and "B" moves to the third line.
    const std::string longLine(600, 'x');
    // A read takes at most 519 characters; a line keeps at most 511 of them.
    for (const Case& c :
         {Case{"Only\r\n", "Only\r\n", "Only\r\n", "Only\r\n"}, Case{"", "", "", ""},
          Case{"A\nB", "A\n", "B", "B"},
          Case{longLine + "\nB\n", std::string(511, 'x'), std::string(81, 'x') + "\n", "B\n"}}) {
        folder.Write("Render.lan", c.file);
        Make();
        ASSERT_EQ(Init(), 1);
        EXPECT_EQ(frame->GetRenderLanLine(0), c.line1);
        EXPECT_EQ(frame->GetRenderLanLine(1), c.line2);
        EXPECT_EQ(frame->GetRenderLanLine(2), c.line3);
        frame.reset();
    }
}

TEST(FatalReport, WritesFourLinesWithCrlfAndTheTextUnchanged) {
    testing_support::TempFolder folder;
    testing_support::ScopedCurrentFolder current(folder.Path());
    // The percent signs must come out as they are, so the text cannot be used as a format string.
    WriteFatalReport("Could not set display mode %s %d 100%");
    EXPECT_EQ(ReadFile(folder.Path() / "RError.txt"),
              "This file was generated by Varn3D.exe.\r\n"
              "It was generated by a fatal error in the 3D system.\r\n"
              "You may be required by technical support to email this file.\r\n"
              "Error was : \"Could not set display mode %s %d 100%\"\r\n");
    // An existing report is replaced.
    WriteFatalReport("x");
    const std::string report = ReadFile(folder.Path() / "RError.txt");
    EXPECT_EQ(report.substr(report.rfind("Error was")), "Error was : \"x\"\r\n");
}

// A window system that tells standard error of its boxes, so that a dying process can be checked for them.
class ReportingWindows final : public platform::WindowSystem {
public:
    bool CreateMainWindow(const platform::MainWindowSpec&) override { return true; }
    void ShowMainWindow() override {}
    void DestroyMainWindow() override {}
    void ShowMessageBox(const std::string& text, const std::string& caption,
                        platform::MessageBoxIcon icon) override {
        std::cerr << "box [" << caption << "|" << text << "] "
                  << (icon == platform::MessageBoxIcon::Error ? "error icon" : "no icon") << ", cursor "
                  << (cursorShown_ ? "shown" : "hidden") << std::endl;
    }
    void HideCursor() override { cursorShown_ = false; }
    void ShowCursor() override { cursorShown_ = true; }
    void DisableScreenSaver() override {}
    void RestoreScreenSaver() override {}

private:
    void CollectNativeEvents() override {}
    // Starts hidden, so "cursor shown" in the output means that ShowCursor was called before the
    // box.
    bool cursorShown_ = false;
};

TEST_F(D3DFrameTest, AFailedDisplayModeEndsTheProcessWithTheReport) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The dying process runs the test afresh, in a folder of its own: it is told to report into this one.
    const char* inherited = std::getenv("VARN5_TEST_REPORT_FOLDER");
    // The variable is unset in the parent, which stores its own folder; the child inherits that
    // value and keeps it, although its own fixture has made another folder. It must stay set until
    // the child has ended.
    const testing_support::ScopedEnvironment reportFolder("VARN5_TEST_REPORT_FOLDER",
                                                          inherited ? inherited : folder.Path().string());
    // The child moves into the parent's folder, where the parent's SetUp has left a "Render.lan"
    // for Init to read and where the report can be found afterwards. The depth of 8 bits is what
    // makes the mode fail. Boxes recorded in the child's memory would be lost with it, hence the
    // window system that prints them.
    EXPECT_EXIT(
        {
            std::filesystem::current_path(std::getenv("VARN5_TEST_REPORT_FOLDER"));
            Make(VideoSettings(640, 480, 8));
            ReportingWindows reporting;
            frame->Init(reporting, 640, 480, 16, 0x40000, 0, 0, 0);
        },
        ::testing::ExitedWithCode(platform::kFatalExitCode),
        // Standard error has the box's texts and the failure; the box has the lines of "Render.lan" as read.
        "Render error: The display could not be set up\\.: Could not set display mode\n"
        "box \\[Render error\n\\|The display could not be set up\\.\n\\] error icon, cursor shown");
    // Read by the parent, after the child has exited.
    EXPECT_EQ(ReadFile(folder.Path() / "RError.txt"),
              "This file was generated by Varn3D.exe.\r\n"
              "It was generated by a fatal error in the 3D system.\r\n"
              "You may be required by technical support to email this file.\r\n"
              "Error was : \"Could not set display mode\"\r\n");
}

TEST_F(D3DFrameTest, ReleaseAllLeavesNothingToDrawWith) {
    Open();
    // A texture that is known to exist first, so that the null after ReleaseAll means something.
    UploadFilled(3, 4, 4, SourceTexel(255, 255, 255, 255));
    ASSERT_NE(frame->GetTexture(3), nullptr);
    frame->ReleaseAll();
    EXPECT_EQ(frame->GetTexture(3), nullptr);
    EXPECT_FALSE(frame->IsReady());
    // The frame and its device object outlive ReleaseAll and can still be asked, but the back
    // buffer is null from here on.
    EXPECT_EQ(frame->GetDevice()->BackBufferBits(), 0);
    EXPECT_EQ(frame->GetBackBuffer(), nullptr);
}

} // namespace
} // namespace d3dtest
