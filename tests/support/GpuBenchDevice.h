/*
 * Open does the whole set-up: it opens the window, connects a device to it, sets the transforms
 * and creates the texture and buffers. The returned object owns them all, so a benchmark draws
 * through device and drops one object at the end. Any step that fails in the device chain also
 * gives null.
 */
#pragma once

#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuWindows.h"

#include <cstring>
#include <memory>
#include <random>
#include <string>

// A 640 x 480 x 16 GPU device on an offscreen window of Mesa's OpenGL driver, drawing in pixel coordinates
// at depth 0.5 without culling, with a 64 x 64 random texture and one vertex buffer of each format.
struct GpuBenchDevice {
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    // Members are destroyed in reverse order: buffers and texture before the device, and the
    // device before the window it was built on.
    std::unique_ptr<platform::OffscreenGpuWindow> window;
    std::unique_ptr<platform::GpuDevice> device;
    std::unique_ptr<platform::GpuTexture> texture;
    std::unique_ptr<platform::GpuVertexBuffer> colour;
    std::unique_ptr<platform::GpuVertexBuffer> textured;

    // Null when no GL context can be had.
    static std::unique_ptr<GpuBenchDevice> Open(int bufferVertices) {
        auto b = std::make_unique<GpuBenchDevice>();
        std::string error;
        b->window = platform::OffscreenGpuWindow::Open(kWidth, kHeight, error);
        if (!b->window) {
            return nullptr;
        }
        b->device = std::make_unique<platform::GpuDevice>(b->window->Native());
        platform::GpuDevice& d = *b->device;
        if (!d.Connect() || !d.CheckVersion() || d.SetCooperation(false) != platform::CooperationResult::Ok ||
            !d.CreatePrimary(false, false) || !d.CreateBackBuffer(kWidth, kHeight, 16, false) ||
            !d.CreateDepthBuffer({16, 0}) || !d.AttachDepthBuffer() || !d.CreateRenderer() ||
            !d.SetViewport(0, 0, kWidth, kHeight, 0, 1)) {
            return nullptr;
        }
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // The last four values translate: x becomes 2x/640 - 1 and y becomes 1 - 2y/480, so pixel
        // (0, 0) maps to (-1, 1) and (320, 240) to (0, 0).
        const float pixels[16] = {2.0f / kWidth, 0, 0, 0, 0, -2.0f / kHeight, 0, 0, 0, 0, 1, 0, -1, 1,
                                  0.5f,          1};
        d.SetWorld(identity);
        d.SetView(identity);
        d.SetProjection(pixels);
        d.SetCullMode(platform::GpuCullMode::None);
        const platform::GpuTextureFormat format{16, 0, 0xF800, 0x07E0, 0x001F};
        b->texture = d.CreateTexture(64, 64, format);
        auto image = platform::GpuImage::Create(64, 64, format);
        // The fixed seed gives the same texels on every run.
        std::mt19937 rng(2);
        for (int i = 0; i < 64 * 64; ++i) {
            const auto texel = static_cast<uint16_t>(rng());
            // Rows must lie 128 bytes apart without padding: i = 65 goes to byte 130, column 1 of
            // row 1.
            std::memcpy(image->Bits() + 2 * i, &texel, 2);
        }
        b->texture->Load(*image);
        b->colour = d.CreateVertexBuffer(platform::GpuVertexFormat::Colour, bufferVertices);
        b->textured = d.CreateVertexBuffer(platform::GpuVertexFormat::Textured, bufferVertices);
        return b;
    }
};
