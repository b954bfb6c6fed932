// Span routines per blend mode and the frame-buffer copy, scalar against SIMD, in pixels per second.

#include "render_soft/raster/SoftRenderer.h"
#include "render_soft/raster/SpanKernels.h"
#include "render_soft/raster/Spans.h"
#include "tests/support/RasterBenchInputs.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The fixed seed gives the same texels on every run, so timings of different paths and runs
// compare the same work.
TextureEntry RandomTexture() {
    std::mt19937 rng(1);
    TextureEntry texture;
    texture.width = 64;
    texture.height = 64;
    for (int i = 0; i < 64 * 64; ++i) {
        // About one texel in eight is forced to 0. The others come from a second draw cut to 16
        // bits, which can itself be 0.
        const uint16_t texel = static_cast<uint16_t>(rng() % 8 == 0 ? 0 : rng());
        texture.texels.push_back(texel);
        // The flags gather what kinds of texel occur, and each texel sets just one of them: 0 is
        // clear, a set top bit is semi, and the rest is opaque.
        texture.hasClear |= texel == 0;
        texture.hasSemi |= (texel & 0x8000) != 0;
        texture.hasOpaque |= texel != 0 && (texel & 0x8000) == 0;
    }
    return texture;
}

// One span of the given width on each row in turn, with colour and texel gradients.
void RunSpans(benchmark::State& state, SpanRoutine span, SpanPath path) {
    static const TextureEntry texture = RandomTexture();
    const int width = static_cast<int>(state.range(0));
    std::vector<uint16_t> pixels(640 * 480, 0x1234);
    SoftRasterState raster;
    raster.frameBuffer = pixels.data();
    raster.kernels = &KernelsFor(path);
    raster.texture = &texture;
    int row = 0;
    for (auto _ : state) {
        // The span is centred: width 64 starts at column 288 and width 640 at column 0. This
        // set-up is inside the timed loop, so it weighs most at width 1.
        SetGradientSpan(raster, (640 - width) / 2, width, row);
        span(raster);
        // Wrapping after 479 keeps the span inside the 480 rows of the buffer.
        row = row == 479 ? 0 : row + 1;
    }
    benchmark::DoNotOptimize(pixels.data());
    state.SetItemsProcessed(state.iterations() * width);
}

void CopyFrame(benchmark::State& state, SoftFrameSize size, bool to565, SpanPath path) {
    CSoftRenderer renderer(size, path);
    std::vector<uint16_t> surface(640 * 480);
    // The pitch is in bytes: 640 pixels of 2 bytes make 1280. The 565 and 555 layouts differ in
    // the red and green masks and share the blue one.
    const LockedSurface lock{
        surface.data(), 1280, 640, 480, to565 ? 0xF800u : 0x7C00u, to565 ? 0x07E0u : 0x03E0u, 0x001F};
    for (auto _ : state) {
        renderer.CopyToSurface(lock);
        benchmark::DoNotOptimize(surface.data());
    }
    // Items are surface pixels, 307200 per copy, even when the renderer's own frame is smaller.
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}

// The initializer registers the benchmarks during static initialization, before main runs; its
// value only gives the lambda a place to be called.
const bool registered = [] {
    const struct {
        const char* name;
        SpanRoutine span;
    } spans[] = {
        {"G3Opaque", &SpanG3Opaque},       {"G3Add", &SpanG3Add},       {"G3Half", &SpanG3Half},
        {"GT3Opaque", &SpanGT3Opaque},     {"GT3Keyed", &SpanGT3Keyed}, {"GT3Add", &SpanGT3Add},
        {"GT3Subtract", &SpanGT3Subtract}, {"GT3Half", &SpanGT3Half},   {"GT3PerTexel", &SpanGT3PerTexel}};
    for (SpanPath path : ExistingSpanPaths()) {
        for (const auto& s : spans) {
            benchmark::RegisterBenchmark((std::string("Span/") + s.name + "/" + SpanPathName(path)).c_str(),
                                         RunSpans, s.span, path)
                ->Arg(1)
                ->Arg(8)
                ->Arg(64)
                ->Arg(640);
        }
        for (SoftFrameSize size :
             {SoftFrameSize::Size320x240, SoftFrameSize::Size640x240, SoftFrameSize::Size640x480}) {
            for (bool to565 : {false, true}) {
                const std::string name = "CopyToSurface/" + std::to_string(FrameWidth(size)) + "x" +
                                         std::to_string(FrameHeight(size)) + (to565 ? "/565/" : "/555/") +
                                         SpanPathName(path);
                benchmark::RegisterBenchmark(name.c_str(), CopyFrame, size, to565, path);
            }
        }
    }
    return true;
}();

} // namespace
