#pragma once

#include "core/component/EngineReset.h"
#include "graphics/RenderFrame.h"
#include "graphics/engine/GraphicsRegistrar.h"
#include "platform/PerfCounter.h"
#include "platform/Registry.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/window/HeadlessWindowSystem.h"
#include "render_soft/frame/SoftFrame.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace frametest {

inline std::string Dword(const char* name, uint32_t value) {
    char line[96];
    std::snprintf(line, sizeof line, "\"%s\"=dword:%08x\n", name, value);
    return line;
}

// The device key of the video settings: the mode, windowed and anti-aliasing flags, and more lines.
inline std::string VideoSettings(uint32_t width, uint32_t height, uint32_t depth, bool windowed = false,
                                 bool antialias = false, const std::string& more = "") {
    return "[HKEY_LOCAL_MACHINE\\Software\\OLM\\604]\n" + Dword("Video_Width", width) +
           Dword("Video_Height", height) + Dword("Video_Depth", depth) + Dword("Video_Windowed", windowed) +
           Dword("Video_FSAA", antialias) + more;
}

inline const std::string kRenderLan = "Render error\nThe display could not be set up.\nThird line\n";

// A software frame on a headless display and window, in a temporary current folder holding "Render.lan",
// with video settings for a 16-bit full screen and a manual performance counter.
class FrameFixture {
public:
    explicit FrameFixture(SoftFrameSize size = SoftFrameSize::Size640x480,
                          platform::HeadlessDisplayConfig config = {},
                          const std::string& settings = VideoSettings(640, 480, 16))
        : display(config) {
        AddEngineReset(ResetGraphicsLibrary);
        ResetEngine();
        platform::InstallPerfCounter(&counter);
        platform::Registry::Install(platform::Registry::Parse("REGEDIT4\n" + settings));
        folder.Write("Render.lan", kRenderLan);
        frame = std::make_unique<CSoftFrame>(size, display);
    }
    ~FrameFixture() {
        frame.reset();
        ResetEngine();
    }
    FrameFixture(const FrameFixture&) = delete;
    FrameFixture& operator=(const FrameFixture&) = delete;

    // Init as the graphics engine opens the display.
    int32_t Init(int32_t statistics = 0) {
        return frame->Init(window, 640, 480, 16, 0x40000, 0, 0, statistics);
    }

    // Closes the frame: EndScene, Present.
    int32_t Present(int32_t wait = 1) {
        frame->EndScene();
        return frame->Present(wait);
    }

    // Pixel (x, y) of what is on screen.
    uint16_t Screen(int32_t x, int32_t y) const {
        const platform::DisplaySurface* primary = display.Primary();
        uint16_t pixel = 0;
        std::memcpy(&pixel,
                    primary->Bits() + static_cast<size_t>(y) * primary->Pitch() + 2 * static_cast<size_t>(x),
                    2);
        return pixel;
    }

    // A width x height texture of 32-bit source texels, all of one value (byte 0 red .. byte 3 alpha).
    void UploadFilled(uint32_t id, uint32_t width, uint32_t height, uint32_t texel) {
        std::vector<uint32_t> texels(size_t{width} * height, texel);
        frame->UploadTexture(id, width, height, 32, reinterpret_cast<const uint8_t*>(texels.data()), 1);
    }

    testing_support::TempFolder folder;
    testing_support::ScopedCurrentFolder current{folder.Path()};
    platform::ManualPerfCounter counter{10000000};
    platform::HeadlessWindowSystem window;
    platform::HeadlessDisplay display;
    std::unique_ptr<CSoftFrame> frame;
};

// RGBA source texel bytes as one little-endian word.
inline constexpr uint32_t SourceTexel(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    return red | green << 8 | blue << 16 | alpha << 24;
}

inline G3Primitive FlatG3(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          uint32_t colour) {
    return {{{x0, y0, colour}, {x1, y1, colour}, {x2, y2, colour}}, BlendMode::Opaque, 1};
}

inline GT3Primitive FlatGT3(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                            uint32_t colour, uint16_t textureId, BlendMode blendMode = BlendMode::Opaque) {
    return {
        {{x0, y0, colour, 0, 0}, {x1, y1, colour, 0, 0}, {x2, y2, colour, 0, 0}}, textureId, blendMode, 1};
}

// Opaque G3 drawing of a full colour byte: the channel's level is 31 whatever the dither.
inline constexpr uint32_t kRed = 0xF80000;
inline constexpr uint32_t kGreen = 0x00F800;
inline constexpr uint32_t kBlue = 0x0000F8;
inline constexpr uint16_t kRed565 = 0xF800;
inline constexpr uint16_t kGreen565 = 0x07C0;
inline constexpr uint16_t kBlue565 = 0x001F;

} // namespace frametest
