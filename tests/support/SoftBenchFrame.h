#pragma once

#include "core/component/EngineReset.h"
#include "graphics/engine/GraphicsRegistrar.h"
#include "platform/Registry.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/window/HeadlessWindowSystem.h"
#include "render_soft/frame/SoftFrame.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>

// A fresh engine, a scratch folder holding "Render.lan", and the 16-bit video settings in the registry, for
// the Init of a frame, which reads "Render.lan" from the current folder. The engine is reset again at the
// end.
class BenchFolder {
public:
    BenchFolder() {
        AddEngineReset(ResetGraphicsLibrary);
        ResetEngine();
        folder_.Write("Render.lan", "Error\nText\nLine\n");
        platform::Registry::Install(platform::Registry::Parse(
            "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\OLM\\604]\n\"Video_Depth\"=dword:00000010\n"));
    }
    ~BenchFolder() { ResetEngine(); }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    // Inits the frame as the graphics engine opens a 640 x 480 display, in the scratch folder; aborts when
    // that fails.
    template <typename Frame>
    void Init(Frame& frame, platform::HeadlessWindowSystem& window) {
        const testing_support::ScopedCurrentFolder current(folder_.Path());
        if (frame.Init(window, 640, 480, 16, 0x40000, 0, 0, 0) != 1) {
            std::abort();
        }
    }

private:
    testing_support::TempFolder folder_;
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
