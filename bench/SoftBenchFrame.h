#pragma once

#include "platform/Registry.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/window/HeadlessWindowSystem.h"
#include "render_soft/frame/SoftFrame.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A software frame of the 640 x 480 build set up on a headless full-screen display, from a scratch folder
// holding "Render.lan".
class SoftBenchFrame {
public:
    SoftBenchFrame() {
        std::string pattern = (std::filesystem::temp_directory_path() / "varn5-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder_ = pattern;
        std::ofstream(folder_ / "Render.lan") << "Error\nText\nLine\n";
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        platform::Registry::Install(platform::Registry::Parse(
            "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\OLM\\604]\n\"Video_Depth\"=dword:00000010\n"));
        if (frame_.Init(window_, 640, 480, 16, 0x40000, 0, 0, 0) != 1) {
            std::abort();
        }
        std::filesystem::current_path(previous);
    }
    ~SoftBenchFrame() {
        platform::Registry::Reset();
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    SoftBenchFrame(const SoftBenchFrame&) = delete;
    SoftBenchFrame& operator=(const SoftBenchFrame&) = delete;

    CSoftFrame& Frame() { return frame_; }

private:
    std::filesystem::path folder_;
    platform::HeadlessWindowSystem window_;
    platform::HeadlessDisplay display_;
    CSoftFrame frame_{SoftFrameSize::Size640x480, display_};
};
