#pragma once

#include "platform/Registry.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/window/HeadlessWindowSystem.h"
#include "render_soft/frame/SoftFrame.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A scratch folder holding "Render.lan", and the 16-bit video settings in the registry, for the Init of a
// frame, which reads "Render.lan" from the current folder.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "varn5-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder_ = pattern;
        std::ofstream(folder_ / "Render.lan") << "Error\nText\nLine\n";
        platform::Registry::Install(platform::Registry::Parse(
            "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\OLM\\604]\n\"Video_Depth\"=dword:00000010\n"));
    }
    ~BenchFolder() {
        platform::Registry::Reset();
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    // Inits the frame as the graphics engine opens a 640 x 480 display, in the scratch folder; aborts when
    // that fails.
    template <typename Frame>
    void Init(Frame& frame, platform::HeadlessWindowSystem& window) {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        if (frame.Init(window, 640, 480, 16, 0x40000, 0, 0, 0) != 1) {
            std::abort();
        }
        std::filesystem::current_path(previous);
    }

private:
    std::filesystem::path folder_;
};

// A software frame of the 640 x 480 build set up on a headless full-screen display.
class SoftBenchFrame {
public:
    SoftBenchFrame() { folder_.Init(frame_, window_); }
    SoftBenchFrame(const SoftBenchFrame&) = delete;
    SoftBenchFrame& operator=(const SoftBenchFrame&) = delete;

    CSoftFrame& Frame() { return frame_; }

private:
    BenchFolder folder_;
    platform::HeadlessWindowSystem window_;
    platform::HeadlessDisplay display_;
    CSoftFrame frame_{SoftFrameSize::Size640x480, display_};
};
