// The software frame's per-frame work: ordering-table insertion and a full 640 x 480 Present of a
// reference primitive set (triangles of every blend mode over the 2048 buckets, billboards and sprites),
// through a headless display.

#include "tests/support/SoftBenchFrame.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr uint16_t kMixedTexture = 1;  // opaque, clear and semi-transparent texels
constexpr uint16_t kOpaqueTexture = 2; // opaque only
constexpr uint16_t kSpriteTexture = 3;

// Primitives prepared before timing, each triangle with the bucket it goes to, so that the timed
// loops spend nothing on random numbers.
struct Scene {
    std::vector<std::pair<int32_t, GT3Primitive>> gt3;
    std::vector<std::pair<int32_t, G3Primitive>> g3;
    std::vector<BillboardQuad> quads;
    std::vector<SpriteRect> sprites;
};

// A fixed scene of about the density a level shows: 3000 textured and 1000 untextured triangles of
// 4 to 60 pixels, 200 billboards and 40 sprites.
Scene ReferenceScene() {
    // A fixed seed, so every run and every benchmark gets the same scene. Adding or removing a
    // draw from the generator changes all that follows it.
    std::mt19937 rng(5);
    const auto pick = [&](uint32_t n) { return static_cast<int32_t>(rng() % n); };
    const auto colour = [&] { return static_cast<uint32_t>(rng() & 0xF8F8F8); };
    const auto vertex = [&](int32_t x, int32_t y) {
        return GT3Vertex{x, y, colour(), static_cast<uint16_t>(pick(256)), static_cast<uint16_t>(pick(256))};
    };
    Scene scene;
    for (int i = 0; i < 4000; ++i) {
        // Sizes run from 4 to 60. The corner is at most 640 - size - 1, so the far edge x + size
        // is at most 639 and nothing needs clipping.
        const int32_t size = 4 + pick(57);
        const int32_t x = pick(640 - size);
        const int32_t y = pick(480 - size);
        const GT3Vertex a = vertex(x, y);
        const GT3Vertex b = vertex(x + size, y + size / 3);
        const GT3Vertex c = vertex(x + size / 4, y + size);
        const auto mode = static_cast<BlendMode>(pick(4));
        // Out of every four triangles, numbers 0 and 2 use the mixed texture, 1 the opaque one and
        // 3 none. That makes 2000, 1000 and 1000.
        if (i % 4 != 3) {
            const uint16_t texture = i % 2 == 0 ? kMixedTexture : kOpaqueTexture;
            scene.gt3.push_back({pick(2048), GT3Primitive{{a, b, c}, texture, mode, 0}});
        } else {
            // Uses the same three vertices without their texture coordinates.
            scene.g3.push_back(
                {pick(2048),
                 G3Primitive{{{a.x, a.y, a.colour}, {b.x, b.y, b.colour}, {c.x, c.y, c.colour}}, mode, 0}});
        }
    }
    for (int i = 0; i < 200; ++i) {
        // Room for the 40-pixel square: the largest x is 599, so the right edge is at most 639,
        // and the lower edge at most 479.
        const float x = static_cast<float>(pick(600));
        const float y = static_cast<float>(pick(440));
        // The braces zero the fields that are not set below.
        BillboardQuad quad{};
        // Left edge first, then the right, each from the greater y to the smaller.
        const float corners[4][2] = {{x, y + 40}, {x, y}, {x + 40, y + 40}, {x + 40, y}};
        for (int k = 0; k < 4; ++k) {
            quad.corners[k] = {255, 255, 255, 0, corners[k][0], corners[k][1]};
        }
        quad.depth = static_cast<float>(pick(32768));
        quad.textureId = kMixedTexture;
        quad.blend = static_cast<uint16_t>(pick(4));
        scene.quads.push_back(quad);
    }
    for (int i = 0; i < 40; ++i) {
        const int32_t x = pick(576);
        const int32_t y = pick(448);
        // Sprites are 64 x 32 pixels. The 31 and 15 match the last column and row of the 32 x 16
        // sprite texture, so it is drawn at twice its size.
        scene.sprites.push_back({x, y, x + 64, y + 32, 31, 15, 0x808080, kSpriteTexture});
    }
    return scene;
}

// Makes 32-bit texels of random colour with alpha in the top byte. The mixed kind repeats alpha 0,
// 128, 255. The widths used for it, 64 and 32, are not multiples of 3, so the pattern shifts from
// row to row and does not form columns. The other kind has alpha 255 throughout.
std::vector<uint32_t> SourceTexels(uint32_t count, bool mixed) {
    std::mt19937 rng(7);
    std::vector<uint32_t> texels;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t alpha = mixed ? (i % 3 == 0 ? 0u : i % 3 == 1 ? 128u : 255u) : 255u;
        texels.push_back((rng() & 0xFFFFFF) | alpha << 24);
    }
    return texels;
}

// The bench frame with the scene's textures uploaded.
class BenchFrame {
public:
    BenchFrame() {
        const auto upload = [&](uint16_t id, uint32_t w, uint32_t h, bool mixed) {
            const std::vector<uint32_t> texels = SourceTexels(w * h, mixed);
            // The texels are freed when the lambda returns, so the pointer is good only during
            // this call.
            Frame().UploadTexture(id, w, h, 32, reinterpret_cast<const uint8_t*>(texels.data()), 1);
        };
        upload(kMixedTexture, 64, 64, true);
        upload(kOpaqueTexture, 128, 64, false);
        upload(kSpriteTexture, 32, 16, true);
    }

    CSoftFrame& Frame() { return bench_.Frame(); }

    // The triangles and billboards, into the ordering table.
    void SubmitToBuckets(const Scene& scene) {
        OrderingTable& table = Frame().GetOrderingTable();
        for (const auto& [bucket, record] : scene.gt3) {
            table.InsertGT3(bucket, record);
        }
        for (const auto& [bucket, record] : scene.g3) {
            table.InsertG3(bucket, record);
        }
        // Billboards go in through the frame, one at a time, while triangles are inserted straight
        // into the table with their bucket ready.
        for (const BillboardQuad& quad : scene.quads) {
            Frame().SubmitBillboards(&quad);
        }
    }

    // Apart from the buckets, so that BM_Insert can leave the sprites out.
    void SubmitSprites(const Scene& scene) {
        for (const SpriteRect& sprite : scene.sprites) {
            Frame().SubmitSprite(sprite);
        }
    }

private:
    SoftBenchFrame bench_;
};

// A billboard counts as two, for its two triangles: 3000 + 1000 + 2 * 200 + 40 = 4440 for the
// reference scene.
int64_t PrimitiveCount(const Scene& scene) {
    return static_cast<int64_t>(scene.gt3.size() + scene.g3.size() + 2 * scene.quads.size() +
                                scene.sprites.size());
}

// Times the whole sequence in the order a frame runs: begin, fill the table, add sprites, end the
// scene, present. Scene and textures are made before the loop and not timed.
void BM_InsertAndPresent(benchmark::State& state) {
    const Scene scene = ReferenceScene();
    BenchFrame bench;
    for (auto _ : state) {
        bench.Frame().BeginFrame();
        bench.SubmitToBuckets(scene);
        bench.SubmitSprites(scene);
        bench.Frame().EndScene();
        bench.Frame().Present(0);
    }
    state.SetItemsProcessed(state.iterations() * PrimitiveCount(scene));
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InsertAndPresent)->Unit(benchmark::kMillisecond);

// Insertion into the ordering table alone: the buckets are emptied without drawing.
void BM_Insert(benchmark::State& state) {
    const Scene scene = ReferenceScene();
    BenchFrame bench;
    for (auto _ : state) {
        bench.SubmitToBuckets(scene);
        // Needed on every pass, as the table would otherwise keep growing. Its cost is included in
        // the time.
        bench.Frame().GetOrderingTable().DrainFarToNear([](GT3Primitive&) {}, [](const G3Primitive&) {});
    }
    // 4400 per pass: the count of PrimitiveCount less the 40 sprites.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.gt3.size() + scene.g3.size() +
                                                                      2 * scene.quads.size()));
}
BENCHMARK(BM_Insert)->Unit(benchmark::kMicrosecond);

// An empty frame: the copy of the black frame buffer, the clear and the flip.
void BM_PresentEmpty(benchmark::State& state) {
    BenchFrame bench;
    for (auto _ : state) {
        // Nothing is submitted, so this is the fixed cost to subtract when reading
        // BM_InsertAndPresent.
        bench.Frame().Present(0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PresentEmpty)->Unit(benchmark::kMicrosecond);

} // namespace
