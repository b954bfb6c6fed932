#pragma once

#include "core/component/EngineReset.h"
#include "graphics/RenderFrame.h"
#include "graphics/engine/GraphicsRegistrar.h"
#include "platform/PerfCounter.h"
#include "platform/Registry.h"
#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuWindows.h"
#include "platform/window/HeadlessWindowSystem.h"
#include "render_d3d/frame/D3DFrame.h"
#include "render_d3d/texture/D3DTexture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace d3dtest {

inline std::string Dword(const char* name, uint32_t value) {
    char line[96];
    std::snprintf(line, sizeof line, "\"%s\"=dword:%08x\n", name, value);
    return line;
}

// The device key of the video settings, with the full-scene antialiasing flag.
inline std::string VideoSettings(uint32_t width, uint32_t height, uint32_t depth, bool windowed = false,
                                 bool antialias = false) {
    return "[HKEY_LOCAL_MACHINE\\Software\\OLM\\604]\n" + Dword("Video_Width", width) +
           Dword("Video_Height", height) + Dword("Video_Depth", depth) + Dword("Video_Windowed", windowed) +
           Dword("Video_FSAA", antialias);
}

inline const std::string kRenderLan = "Render error\nThe display could not be set up.\nThird line\n";

// Keeps every shared object loaded now for the rest of the run. SDL unloads the GL driver with its last GL
// window; what the driver's globals still hold would then be reported as leaked at exit.
inline void KeepLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0') {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

// Whether the offscreen driver gives the GPU device an OpenGL 3.3 context here; asked once.
inline bool GpuAvailable() {
    static const bool available = [] {
        std::string error;
        const std::unique_ptr<platform::OffscreenGpuWindow> window =
            platform::OffscreenGpuWindow::Open(16, 16, error);
        if (!window) {
            return false;
        }
        platform::GpuDevice probe(window->Native());
        const bool usable = probe.Connect() && probe.CheckVersion();
        KeepLoadedLibraries();
        return usable;
    }();
    return available;
}

// RGBA source texel bytes as one little-endian word.
inline constexpr uint32_t SourceTexel(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    return red | green << 8 | blue << 16 | alpha << 24;
}

inline constexpr uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) {
    return red << 16 | green << 8 | blue;
}

// A hardware frame on an offscreen GL window and a headless window system, in a temporary current folder
// holding "Render.lan", with video settings in the registry. Skips the test where no GL context can be had.
class D3DFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GpuAvailable()) {
            GTEST_SKIP() << "no OpenGL 3.3 context from SDL's offscreen driver";
        }
        AddEngineReset(ResetGraphicsLibrary);
        ResetEngine();
        folder.Write("Render.lan", kRenderLan);
        platform::InstallPerfCounter(&counter);
    }

    void TearDown() override {
        frame.reset();
        gpuWindow.reset();
        ResetEngine();
    }

    // The window and the frame, with these settings.
    void Make(const std::string& settings = VideoSettings(640, 480, 32), int windowWidth = 640,
              int windowHeight = 480) {
        platform::Registry::Install(platform::Registry::Parse("REGEDIT4\n" + settings));
        std::string error;
        gpuWindow = platform::OffscreenGpuWindow::Open(windowWidth, windowHeight, error);
        ASSERT_TRUE(gpuWindow) << error;
        frame = std::make_unique<CD3DFrame>(std::make_unique<platform::GpuDevice>(gpuWindow->Native()));
    }

    // Make, then Init as the graphics engine opens the display, and a camera at the origin looking along +z
    // with a quarter-turn field of view.
    void Open(const std::string& settings = VideoSettings(640, 480, 32), int32_t statistics = 0) {
        Make(settings);
        ASSERT_EQ(Init(statistics), 1);
        Camera();
    }

    int32_t Init(int32_t statistics = 0) {
        return frame->Init(windows, 640, 480, 16, 0x40000, 0, 0, statistics);
    }

    void Camera(float farDistance = 1000.0f) {
        frame->SetProjection(30.0f, farDistance, 1.5707964f);
        const Matrix44 identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
        frame->SetViewMatrix4x4(identity);
        frame->SetViewPoint({0, 0, 1}, {0, 1, 0}, {0, 0, 0});
    }

    void StartFrame(int32_t red = 0, int32_t green = 0, int32_t blue = 0) {
        frame->BeginFrame();
        frame->ClearBackground(red, green, blue);
    }

    // A width x height texture of one source texel.
    void UploadFilled(uint32_t id, uint32_t width, uint32_t height, uint32_t texel) {
        std::vector<uint32_t> texels(size_t{width} * height, texel);
        frame->UploadTexture(id, width, height, 32, reinterpret_cast<const uint8_t*>(texels.data()), 1);
    }

    std::vector<uint32_t> Pixels() const { return frame->GetDevice()->ReadBackBuffer(); }
    uint32_t Pixel(int32_t x, int32_t y) const {
        return Pixels()[static_cast<size_t>(y) * static_cast<size_t>(frame->GetWidth()) +
                        static_cast<size_t>(x)];
    }

    testing_support::TempFolder folder;
    testing_support::ScopedCurrentFolder current{folder.Path()};
    platform::ManualPerfCounter counter{1000000};
    platform::HeadlessWindowSystem windows;
    std::unique_ptr<platform::OffscreenGpuWindow> gpuWindow;
    std::unique_ptr<CD3DFrame> frame;
};

// Colour channels within tolerance of each other.
inline ::testing::AssertionResult ColourNear(uint32_t actual, uint32_t expected, int tolerance = 2) {
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (a - e > tolerance || e - a > tolerance) {
            char text[80];
            std::snprintf(text, sizeof text, "0x%06x is not within %d of 0x%06x", actual, tolerance,
                          expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace d3dtest
