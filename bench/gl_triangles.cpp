// The triangles of triangles.cpp drawn through the GPU device on Mesa's software OpenGL (SDL's offscreen
// driver, GL 3.3 core), 256 to a draw call, waiting for each batch to finish: triangles per second to read
// against the software rasterizer's.

#include "tests/support/GpuBenchDevice.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = GpuBenchDevice::kWidth;
constexpr int kHeight = GpuBenchDevice::kHeight;
constexpr int kTriangles = 256;

// Opened on the first call and shared by all the benchmarks here, with room for 768 vertices. A
// failed open is kept as null and not tried again, so each benchmark tests the result.
GpuBenchDevice* Bench() {
    static const std::unique_ptr<GpuBenchDevice> bench = GpuBenchDevice::Open(3 * kTriangles);
    return bench.get();
}

// The triangles of triangles.cpp: about size pixels, scattered over the buffer.
std::vector<platform::GpuTexturedVertex> Triangles(int size) {
    // Seeding with the size gives the same triangles on every run, and the same ones to the
    // textured and untextured benchmark of a size.
    std::mt19937 rng(static_cast<unsigned>(size));
    std::vector<platform::GpuTexturedVertex> vertices;
    for (int i = 0; i < kTriangles; ++i) {
        // The corner stays below kWidth - size, so x + size is still inside the buffer. Size must
        // be smaller than both dimensions, or the remainder has no valid divisor.
        const auto x = static_cast<float>(rng() % (kWidth - size));
        const auto y = static_cast<float>(rng() % (kHeight - size));
        const auto colour = [&] { return 0xFF000000u | static_cast<uint32_t>(rng() & 0xF8F8F8); };
        const auto s = static_cast<float>(size);
        vertices.push_back({x, y, 0, colour(), 0, 0});
        // The three corners enclose 11/24 of the square: at size 32 that is about 469 of 1024
        // pixels.
        vertices.push_back({x + s, y + s / 3, 0, colour(), 63.0f / 64, 10.0f / 64});
        vertices.push_back({x + s / 4, y + s, 0, colour(), 5.0f / 64, 63.0f / 64});
    }
    return vertices;
}

void DrawTriangles(benchmark::State& state, int size, bool textured) {
    GpuBenchDevice* bench = Bench();
    if (!bench) {
        state.SkipWithError("no OpenGL 3.3 context from SDL's offscreen driver");
        return;
    }
    platform::GpuDevice& device = *bench->device;
    const std::vector<platform::GpuTexturedVertex> triangles = Triangles(size);
    std::vector<uint16_t> indices(triangles.size());
    // Plain order 0 to 767, as no vertex is shared between triangles; it fits 16-bit indices.
    std::iota(indices.begin(), indices.end(), uint16_t{0});
    platform::GpuVertexBuffer& buffer = textured ? *bench->textured : *bench->colour;
    // The device outlives each benchmark, so the untextured case has to clear the texture a former
    // one may have set.
    device.SetTexture(textured ? bench->texture.get() : nullptr);
    for (auto _ : state) {
        void* locked = buffer.Lock();
        if (textured) {
            std::memcpy(locked, triangles.data(), triangles.size() * sizeof(platform::GpuTexturedVertex));
        } else {
            // The untextured vertex has no texture coordinates, so its layout differs and the
            // fields are copied one by one.
            auto* vertices = static_cast<platform::GpuColourVertex*>(locked);
            for (size_t i = 0; i < triangles.size(); ++i) {
                vertices[i] = {triangles[i].x, triangles[i].y, triangles[i].z, triangles[i].diffuse};
            }
        }
        buffer.Unlock();
        device.DrawIndexed(buffer, static_cast<int32_t>(triangles.size()), indices.data(),
                           static_cast<int32_t>(indices.size()));
        // Without this wait the loop could time the queueing of the draw call rather than the
        // drawing.
        device.Finish();
    }
    state.SetItemsProcessed(state.iterations() * kTriangles);
    // About half of the bounding square is covered.
    state.counters["pixels"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kTriangles * size * size / 2, benchmark::Counter::kIsRate);
}

// The initialiser runs before main and registers six benchmarks, such as "Triangle/GT3/32px/gl".
// They use the wall clock, because drawing on the driver's own threads would be missing from this
// thread's CPU time.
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
