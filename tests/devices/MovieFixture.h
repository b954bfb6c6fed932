#pragma once

#include "core/component/EngineReset.h"
#include "core/io/Location.h"
#include "devices/movie/MovieStreamer.h"
#include "devices/sound/SoundRegistrar.h"
#include "graphics/RenderFrame.h"
#include "graphics/engine/GraphicsRegistrar.h"
#include "platform/TraceSink.h"
#include "platform/audio/AudioServices.h"
#include "platform/display/DisplaySurface.h"
#include "platform/movie/MovieClip.h"
#include "platform/movie/MoviePacer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// A render frame that is only a back buffer in memory, for the movie streamer to draw into.
class BackBufferFrame final : public RenderFrame {
public:
    BackBufferFrame(int32_t width, int32_t height, platform::PixelFormat format)
        : surface_(platform::DisplaySurface::Create(width, height, format)) {
        SetRenderFrame(this);
    }
    ~BackBufferFrame() override { SetRenderFrame(nullptr); }

    int32_t Init(platform::WindowSystem&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                 int32_t) override {
        return 1;
    }
    int32_t GetWidth() const override { return surface_->Width(); }
    int32_t GetHeight() const override { return surface_->Height(); }
    void BeginFrame() override {}
    void ClearBackground(int32_t, int32_t, int32_t) override {}
    void SetProjection(float, float, float) override {}
    void SetViewMatrix4x4(const Matrix44&) override {}
    void SetViewMatrix3x4(const ObjectTransform&) override {}
    const Matrix44& GetViewMatrix() const override { return matrix_; }
    const Matrix44& GetProjectionMatrix() const override { return matrix_; }
    BillboardQuad* AllocRenderHeap(int32_t) override { return nullptr; }
    void SubmitBillboards(const BillboardQuad*) override {}
    void SubmitSprite(const SpriteDraw&) override {}
    void UploadTexture(uint32_t, uint32_t, uint32_t, uint32_t, const uint8_t*, uint32_t) override {}
    void EndScene() override {}
    int32_t Present(int32_t) override { return 0; }
    platform::DisplaySurface* GetBackBuffer() override { return surface_.get(); }
    const std::string& GetMediaFolder() const override { return mediaFolder; }

    platform::DisplaySurface& Surface() { return *surface_; }
    // Fills every 16-bit word of the surface with one value.
    void Fill(uint16_t value) {
        uint8_t* bits = surface_->Bits();
        for (int32_t at = 0; at + 1 < surface_->Height() * surface_->Pitch(); at += 2) {
            std::memcpy(bits + at, &value, 2);
        }
    }
    uint16_t Pixel(int32_t x, int32_t y) const {
        uint16_t value;
        std::memcpy(&value, surface_->Bits() + y * surface_->Pitch() + 2 * x, 2);
        return value;
    }
    // The 0xRRGGBB of a 16-bit pixel, each channel widened to 8 bits.
    uint32_t Colour(int32_t x, int32_t y) const {
        const uint16_t p = Pixel(x, y);
        const bool is565 = surface_->Format() == platform::kRgb565;
        const uint32_t r = is565 ? p >> 11 : p >> 10 & 0x1F;
        const uint32_t g = is565 ? (p >> 5 & 0x3F) : (p >> 5 & 0x1F);
        const uint32_t b = p & 0x1F;
        const uint32_t g8 = is565 ? (g << 2 | g >> 4) : (g << 3 | g >> 2);
        return (r << 3 | r >> 2) << 16 | g8 << 8 | (b << 3 | b >> 2);
    }

    std::string mediaFolder;

private:
    std::unique_ptr<platform::DisplaySurface> surface_;
    Matrix44 matrix_{};
};

// Each channel of two 0xRRGGBB colours differs by at most tolerance.
inline bool ColoursClose(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (std::abs(d) > tolerance) {
            return false;
        }
    }
    return true;
}

// A fresh engine with the location folder in a temporary folder, a manual pacer, a mixer installed for the
// movies, traces captured; the movie clips are written into the folder.
class MovieTest : public ::testing::Test {
protected:
    static constexpr uint32_t kMixerRate = 48000;
    // A value no movie pixel takes in these tests, left where nothing is drawn.
    static constexpr uint16_t kUntouched = 0x5A5A;

    MovieTest() {
        AddEngineReset(ResetGraphicsLibrary);
        AddEngineReset(ResetDevicesLibrary);
        ResetEngine();
        SetLocationFolder(folder.Path());
        platform::InstallMixer(&mixer);
    }
    ~MovieTest() override { ResetEngine(); }

    // Writes the clip under name in the folder.
    void WriteClip(const std::string& name, const platform::MovieClip& clip) {
        const std::filesystem::path path = folder.Path() / name;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(platform::WriteMovieClip(path, clip)) << name;
    }
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(folder.Path() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A streamer set up on the frame's back buffer with that sound track and started on the file.
    std::unique_ptr<CMovieStreamer> Start(const std::string& name, uint32_t soundTrack = 0) {
        auto streamer = std::make_unique<CMovieStreamer>(pacer);
        streamer->SetSoundTrack(soundTrack);
        streamer->Setup(0, 256, 1, 128, 100);
        IRVLocation* location = OpenLocation(name.c_str());
        streamer->StartStream(location, nullptr, 0);
        return streamer;
    }

    testing_support::TempFolder folder;
    platform::ManualMoviePacer pacer;
    platform::Mixer mixer{kMixerRate};
    platform::TraceCapture traces;
};
