// Triangle set-up and row walking, small and large triangles, scalar against SIMD spans.

#include "render_soft/raster/SoftRenderer.h"
#include "tests/support/RasterBenchInputs.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct Triangle {
    GT3Vertex p[3];
};

// Triangles of about the given size scattered over a 640 x 480 buffer, facing the viewer.
std::vector<Triangle> Triangles(int size) {
    // Seeding with the size gives every path, textured or not, the same triangles for that size.
    std::mt19937 rng(static_cast<unsigned>(size));
    std::vector<Triangle> triangles;
    for (int i = 0; i < 256; ++i) {
        // The origin leaves room for the whole triangle: at size 400, x is at most 239 and x +
        // size at most 639, still inside the 640 columns.
        const int x = static_cast<int>(rng() % (640 - size));
        const int y = static_cast<int>(rng() % (480 - size));
        // Each call draws a new colour, and the mask clears the low three bits of each 8-bit
        // channel.
        const auto colour = [&] { return static_cast<uint32_t>(rng() & 0xF8F8F8); };
        triangles.push_back({{{x, y, colour(), 0, 0},
                              {x + size, y + size / 3, colour(), 63, 10},
                              {x + size / 4, y + size, colour(), 5, 63}}});
    }
    return triangles;
}

void DrawTriangles(benchmark::State& state, int size, bool textured, SpanPath path) {
    // Static, so the texture is made once and shared by the runs that follow.
    static const TextureEntry texture = OpaqueTexture();
    const std::vector<Triangle> triangles = Triangles(size);
    CSoftRenderer renderer(SoftFrameSize::Size640x480, path);
    size_t next = 0;
    for (auto _ : state) {
        const Triangle& t = triangles[next];
        if (textured) {
            renderer.DrawGT3(t.p[0], t.p[1], t.p[2], &texture, BlendMode::Opaque, 0);
        } else {
            // The untextured case draws the same corners and colours and drops the texel
            // coordinates.
            renderer.DrawG3({t.p[0].x, t.p[0].y, t.p[0].colour}, {t.p[1].x, t.p[1].y, t.p[1].colour},
                            {t.p[2].x, t.p[2].y, t.p[2].colour}, BlendMode::Opaque, 0);
        }
        next = (next + 1) % triangles.size();
    }
    benchmark::DoNotOptimize(renderer.Pixels());
    // Items are triangles, while the extra counter estimates pixels. The exact area is (1 - 1/12)
    // / 2, about 0.46 of the square; the counter uses one half, so size 32 counts 512 pixels per
    // triangle.
    state.SetItemsProcessed(state.iterations());
    // About half of the bounding square is covered.
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(state.iterations()) * size * size / 2,
                                                  benchmark::Counter::kIsRate);
}

const bool registered = [] {
    for (SpanPath path : ExistingSpanPaths()) {
        for (int size : {8, 32, 400}) {
            for (bool textured : {false, true}) {
                // A finished name reads like Triangle/GT3/32px/simd, which lets a command-line
                // filter pick a size or a path.
                const std::string name = std::string("Triangle/") + (textured ? "GT3" : "G3") + "/" +
                                         std::to_string(size) + "px/" + SpanPathName(path);
                benchmark::RegisterBenchmark(name.c_str(), DrawTriangles, size, textured, path);
            }
        }
    }
    return true;
}();

} // namespace
