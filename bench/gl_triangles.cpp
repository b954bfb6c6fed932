// The triangles of triangles.cpp drawn through the GPU device on Mesa's software OpenGL (SDL's offscreen
// driver, GL 3.3 core), 256 to a draw call, waiting for each batch to finish: triangles per second to read
// against the software rasterizer's.

#include "platform/gpu/GpuDevice.h"
#include "platform/gpu/GpuWindows.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kTriangles = 256;

// The window and a 640 x 480 x 16 device drawing pixel coordinates; null when no GL context can be had.
struct GlBench {
    std::unique_ptr<platform::OffscreenGpuWindow> window;
    std::unique_ptr<platform::GpuDevice> device;
    std::unique_ptr<platform::GpuTexture> texture;
    std::unique_ptr<platform::GpuVertexBuffer> colour;
    std::unique_ptr<platform::GpuVertexBuffer> textured;
};

GlBench* Bench() {
    static const std::unique_ptr<GlBench> bench = []() -> std::unique_ptr<GlBench> {
        auto b = std::make_unique<GlBench>();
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
        // Pixel x, y to clip space, depth 0.5.
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float pixels[16] = {2.0f / kWidth, 0, 0, 0, 0, -2.0f / kHeight, 0, 0, 0, 0, 1, 0, -1, 1,
                                  0.5f,          1};
        d.SetWorld(identity);
        d.SetView(identity);
        d.SetProjection(pixels);
        d.SetCullMode(platform::GpuCullMode::None);
        const platform::GpuTextureFormat format{16, 0, 0xF800, 0x07E0, 0x001F};
        b->texture = d.CreateTexture(64, 64, format);
        auto image = platform::GpuImage::Create(64, 64, format);
        std::mt19937 rng(2);
        for (int i = 0; i < 64 * 64; ++i) {
            const auto texel = static_cast<uint16_t>(rng());
            std::memcpy(image->Bits() + 2 * i, &texel, 2);
        }
        b->texture->Load(*image);
        b->colour = d.CreateVertexBuffer(platform::GpuVertexFormat::Colour, 3 * kTriangles);
        b->textured = d.CreateVertexBuffer(platform::GpuVertexFormat::Textured, 3 * kTriangles);
        return b;
    }();
    return bench.get();
}

// The triangles of triangles.cpp: about size pixels, scattered over the buffer.
std::vector<platform::GpuTexturedVertex> Triangles(int size) {
    std::mt19937 rng(static_cast<unsigned>(size));
    std::vector<platform::GpuTexturedVertex> vertices;
    for (int i = 0; i < kTriangles; ++i) {
        const auto x = static_cast<float>(rng() % (kWidth - size));
        const auto y = static_cast<float>(rng() % (kHeight - size));
        const auto colour = [&] { return 0xFF000000u | static_cast<uint32_t>(rng() & 0xF8F8F8); };
        const auto s = static_cast<float>(size);
        vertices.push_back({x, y, 0, colour(), 0, 0});
        vertices.push_back({x + s, y + s / 3, 0, colour(), 63.0f / 64, 10.0f / 64});
        vertices.push_back({x + s / 4, y + s, 0, colour(), 5.0f / 64, 63.0f / 64});
    }
    return vertices;
}

void DrawTriangles(benchmark::State& state, int size, bool textured) {
    GlBench* bench = Bench();
    if (!bench) {
        state.SkipWithError("no OpenGL 3.3 context from SDL's offscreen driver");
        return;
    }
    platform::GpuDevice& device = *bench->device;
    const std::vector<platform::GpuTexturedVertex> triangles = Triangles(size);
    std::vector<uint16_t> indices(triangles.size());
    std::iota(indices.begin(), indices.end(), uint16_t{0});
    platform::GpuVertexBuffer& buffer = textured ? *bench->textured : *bench->colour;
    device.SetTexture(textured ? bench->texture.get() : nullptr);
    for (auto _ : state) {
        void* locked = buffer.Lock();
        if (textured) {
            std::memcpy(locked, triangles.data(), triangles.size() * sizeof(platform::GpuTexturedVertex));
        } else {
            auto* vertices = static_cast<platform::GpuColourVertex*>(locked);
            for (size_t i = 0; i < triangles.size(); ++i) {
                vertices[i] = {triangles[i].x, triangles[i].y, triangles[i].z, triangles[i].diffuse};
            }
        }
        buffer.Unlock();
        device.DrawIndexed(buffer, static_cast<int32_t>(triangles.size()), indices.data(),
                           static_cast<int32_t>(indices.size()));
        device.Finish();
    }
    state.SetItemsProcessed(state.iterations() * kTriangles);
    // About half of the bounding square is covered.
    state.counters["pixels"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kTriangles * size * size / 2, benchmark::Counter::kIsRate);
}

const bool registered = [] {
    for (int size : {8, 32, 400}) {
        for (bool textured : {false, true}) {
            const std::string name =
                std::string("Triangle/") + (textured ? "GT3" : "G3") + "/" + std::to_string(size) + "px/gl";
            benchmark::RegisterBenchmark(name.c_str(), DrawTriangles, size, textured)->UseRealTime();
        }
    }
    return true;
}();

} // namespace
