#include "RasterFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

using namespace rastertest;

namespace {

// Textures for every textured span mode: opaque, keyed (clear texels), per-texel (semi and opaque), all
// semi-transparent, one texel, and one without texels.
const std::vector<TextureEntry>& Textures() {
    static const std::vector<TextureEntry> textures = [] {
        std::vector<TextureEntry> all;
        all.push_back(
            MakeTexture(64, 64, [](int x, int y) { return Rgb555(x % 32, y % 32, (x + y) % 32) | 1; }));
        all.push_back(
            MakeTexture(16, 8, [](int x, int y) { return (x + y) % 3 == 0 ? 0 : Rgb555(x, 31 - y, 9); }));
        all.push_back(MakeTexture(8, 16, [](int x, int y) {
            return static_cast<uint16_t>(Rgb555(x * 3, y, 20) | ((x ^ y) & 1) << 15);
        }));
        all.push_back(MakeTexture(
            32, 32, [](int x, int y) { return static_cast<uint16_t>(0x8000 | Rgb555(y, x, 5)); }));
        all.push_back(MakeTexture(1, 1, [](int, int) { return Rgb555(30, 2, 17); }));
        all.push_back(TextureEntry{});
        return all;
    }();
    return textures;
}

constexpr BlendMode kBlendModes[] = {BlendMode::Half, BlendMode::Add, BlendMode::Subtract, BlendMode::Opaque,
                                     static_cast<BlendMode>(7)};

// A coordinate near the frame most of the time, sometimes far outside it.
int32_t Coordinate(std::mt19937& rng, int32_t extent) {
    switch (rng() % 16) {
    case 0:
        return static_cast<int32_t>(rng() % 4000000) - 2000000;
    case 1:
        return static_cast<int32_t>(rng());
    default:
        return static_cast<int32_t>(rng() % static_cast<uint32_t>(extent + 200)) - 100;
    }
}

GT3Vertex RandomVertex(std::mt19937& rng, int32_t width, int32_t height) {
    return {Coordinate(rng, width), Coordinate(rng, height), static_cast<uint32_t>(rng() & 0xFFFFFF),
            static_cast<uint16_t>(rng() % 80), static_cast<uint16_t>(rng() % 80)};
}

// Calls chosen by seed, the same for the same seed: triangles of every kind, mostly small, sprites and
// clears.
void DrawRandomCalls(CSoftRenderer& renderer, unsigned seed, int calls) {
    std::mt19937 rng(seed);
    const int32_t w = renderer.Width();
    const int32_t h = renderer.Height();
    for (int i = 0; i < calls; ++i) {
        const BlendMode blendMode = kBlendModes[rng() % std::size(kBlendModes)];
        const TextureEntry* texture = rng() % 8 == 0 ? nullptr : &Textures()[rng() % Textures().size()];
        const uint32_t doubleSided = rng() % 2;
        const uint32_t kind = rng() % 64;
        if (kind == 0) {
            renderer.Clear(static_cast<uint16_t>(rng()));
        } else if (kind < 8) {
            // Sprites in display coordinates, some reaching past the frame.
            const int32_t left = static_cast<int32_t>(rng() % 760) - 60;
            const int32_t top = static_cast<int32_t>(rng() % 600) - 60;
            const int32_t right = left + static_cast<int32_t>(rng() % 200);
            const int32_t bottom = top + static_cast<int32_t>(rng() % 200);
            const auto u = [&] { return static_cast<uint16_t>(rng() % 70); };
            const uint16_t u0 = u(), v0 = u(), u1 = u(), v1 = u();
            const uint32_t colour = static_cast<uint32_t>(rng() & 0xFFFFFF);
            renderer.DrawSpriteRect(Vt(left, top, colour, u0, v0), Vt(right, top, colour, u1, v0),
                                    Vt(left, bottom, colour, u0, v1), Vt(right, bottom, colour, u1, v1),
                                    texture);
        } else {
            GT3Vertex p[3] = {RandomVertex(rng, w, h), RandomVertex(rng, w, h), RandomVertex(rng, w, h)};
            if (kind < 60) {
                // Small triangles around the first corner.
                for (int k = 1; k < 3; ++k) {
                    p[k].x = p[0].x + static_cast<int32_t>(rng() % 21) - 10;
                    p[k].y = p[0].y + static_cast<int32_t>(rng() % 21) - 10;
                }
            }
            if (kind % 2 == 0) {
                renderer.DrawG3(Vg(p[0].x, p[0].y, p[0].colour), Vg(p[1].x, p[1].y, p[1].colour),
                                Vg(p[2].x, p[2].y, p[2].colour), blendMode, doubleSided);
            } else {
                renderer.DrawGT3(p[0], p[1], p[2], texture, blendMode, doubleSided);
            }
        }
    }
}

bool SamePixels(const CSoftRenderer& a, const CSoftRenderer& b) {
    return std::equal(a.Pixels(), a.Pixels() + a.PixelCount(), b.Pixels());
}

using DifferentialCase = std::tuple<SoftFrameSize, SpanPath, int>;

class ParallelDrawingDifferential : public testing::TestWithParam<DifferentialCase> {};

// Every pixel drawn on several threads equals the pixel drawn at once, and so does every pixel of the copy to
// a surface (which each band makes of its own rows), also where the surface is smaller than the display and
// rows are doubled.
TEST_P(ParallelDrawingDifferential, SamePixelsAsDrawingAtOnce) {
    const auto [size, path, threads] = GetParam();
    CSoftRenderer once(size, path, 1);
    CSoftRenderer parallel(size, path, threads);
    const auto seed =
        static_cast<unsigned>(1 + threads + 100 * static_cast<int>(size) + 1000 * static_cast<int>(path));
    for (CSoftRenderer* r : {&once, &parallel}) {
        r->Clear(0x1234);
        DrawRandomCalls(*r, seed, 600);
    }
    ASSERT_TRUE(SamePixels(once, parallel));
    for (const auto& [width, height, pitch] : {std::tuple{640, 480, 640}, std::tuple{600, 471, 610}}) {
        std::vector<uint16_t> fromOnce(static_cast<size_t>(pitch) * height, 0xA5A5);
        std::vector<uint16_t> fromParallel = fromOnce;
        once.CopyToSurface({fromOnce.data(), 2 * pitch, width, height, 0xF800, 0x07E0, 0x001F});
        parallel.CopyToSurface({fromParallel.data(), 2 * pitch, width, height, 0xF800, 0x07E0, 0x001F});
        EXPECT_EQ(fromOnce, fromParallel) << width << " x " << height;
    }
}

INSTANTIATE_TEST_SUITE_P(AllPaths, ParallelDrawingDifferential,
                         testing::Combine(testing::ValuesIn(kAllSizes),
                                          testing::ValuesIn(ExistingSpanPaths()), testing::Values(3, 16)),
                         [](const testing::TestParamInfo<DifferentialCase>& info) {
                             return SizeName(std::get<0>(info.param)) + "_" +
                                    SpanPathName(std::get<1>(info.param)) + "_" +
                                    std::to_string(std::get<2>(info.param)) + "threads";
                         });

// Triangles taller than the frame, whose edges cross every band and change slope inside the frame.
TEST(ParallelDrawing, TallTrianglesMatchDrawingAtOnce) {
    const TextureEntry& texture = Textures()[0];
    const GT3Vertex cases[][3] = {
        {Vt(10, -3000000, 0xF80000, 0, 0), Vt(600, 240, kWhite, 63, 30), Vt(40, 3000000, 0x0000F8, 5, 63)},
        {Vt(320, -7, 0x00F800, 0, 0), Vt(-5000, 5000, kWhite, 63, 63), Vt(5000, 470, 0x808080, 63, 0)},
        {Vt(0, 1, kWhite, 0, 0), Vt(639, 2, kWhite, 63, 0), Vt(300, 479, kWhite, 30, 63)},
    };
    for (const auto& p : cases) {
        CSoftRenderer once(SoftFrameSize::Size640x480, StartupSpanPath(), 1);
        CSoftRenderer parallel(SoftFrameSize::Size640x480, StartupSpanPath(), 5);
        for (CSoftRenderer* r : {&once, &parallel}) {
            r->DrawGT3(p[0], p[1], p[2], &texture, BlendMode::Opaque, 1);
            r->DrawG3(Vg(p[0].x, p[0].y, p[0].colour), Vg(p[2].x, p[2].y, p[2].colour),
                      Vg(p[1].x + 17, p[1].y, p[1].colour), BlendMode::Add, 1);
        }
        EXPECT_TRUE(SamePixels(once, parallel)) << p[0].y << ", " << p[1].y << ", " << p[2].y;
    }
}

// What the flush points show: recorded calls are drawn before the pixels are read or copied, writes through
// the pixels go before the calls made after them, and Clear paints over the calls before it.
TEST(ParallelDrawing, FlushPoints) {
    constexpr uint16_t kWritten = 0x0421;
    CSoftRenderer renderer(SoftFrameSize::Size640x480, StartupSpanPath(), 4);
    CSoftRenderer once(SoftFrameSize::Size640x480, StartupSpanPath(), 1);
    ASSERT_EQ(renderer.ThreadCount(), 4);
    for (CSoftRenderer* r : {&renderer, &once}) {
        r->DrawG3(Vg(0, 0, kWhite), Vg(100, 0, kWhite), Vg(0, 100, kWhite), BlendMode::Opaque, 0);
    }
    EXPECT_NE(PixelAt(renderer, 1, 1), 0);

    for (CSoftRenderer* r : {&renderer, &once}) {
        r->Pixels()[50 * 640 + 10] = kWritten;
        r->DrawG3(Vg(0, 40, 0x080808), Vg(60, 40, 0x080808), Vg(0, 100, 0x080808), BlendMode::Add, 0);
    }
    std::vector<uint16_t> surface(640 * 480, 0xFFFF);
    const LockedSurface lock{surface.data(), 1280, 640, 480, 0x7C00, 0x03E0, 0x001F};
    renderer.CopyToSurface(lock);
    EXPECT_TRUE(std::equal(surface.begin(), surface.end(), once.Pixels()));
    EXPECT_NE(PixelAt(renderer, 10, 50), kWritten);

    {
        // A texture needs to last only until the next flush.
        const TextureEntry texture = Textures()[0];
        renderer.DrawGT3(Vt(200, 200, kWhite), Vt(300, 200, kWhite, 63, 0), Vt(200, 300, kWhite, 0, 63),
                         &texture, BlendMode::Opaque, 0);
        renderer.Flush();
    }
    EXPECT_NE(PixelAt(renderer, 201, 201), 0);

    renderer.Clear(0x7FFF);
    EXPECT_EQ(std::count(renderer.Pixels(), renderer.Pixels() + renderer.PixelCount(), 0x7FFF),
              renderer.PixelCount());
}

// A full list is drawn before the next call is recorded, so every call keeps its place.
TEST(ParallelDrawing, FullListIsDrawnInOrder) {
    CSoftRenderer once(SoftFrameSize::Size640x480, StartupSpanPath(), 1);
    std::vector<uint16_t> pixels(640 * 480, 0);
    ParallelDrawing parallel(pixels.data(), SoftFrameSize::Size640x480, KernelsFor(StartupSpanPath()), 3, 5);
    std::mt19937 rng(9);
    for (int i = 0; i < 40; ++i) {
        GT3Vertex p[3] = {RandomVertex(rng, 640, 480), RandomVertex(rng, 640, 480),
                          RandomVertex(rng, 640, 480)};
        for (GT3Vertex& v : p) {
            v.u = v.v = 0;
        }
        const auto blendMode = i % 2 == 0 ? BlendMode::Add : BlendMode::Half;
        once.DrawG3(Vg(p[0].x, p[0].y, p[0].colour), Vg(p[1].x, p[1].y, p[1].colour),
                    Vg(p[2].x, p[2].y, p[2].colour), blendMode, 1);
        parallel.Record() = {.kind = DrawCommand::Kind::G3,
                             .blendMode = blendMode,
                             .doubleSided = 1,
                             .vertices = {p[0], p[1], p[2]}};
    }
    parallel.Flush();
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), once.Pixels()));
}

// More threads than the frame has bands of rows are not started.
TEST(ParallelDrawing, ThreadCountIsBoundedByTheRows) {
    EXPECT_EQ(CSoftRenderer(SoftFrameSize::Size640x240, StartupSpanPath(), 1000).ThreadCount(),
              240 / kLeastBandRows);
    EXPECT_EQ(CSoftRenderer(SoftFrameSize::Size640x480, StartupSpanPath(), 0).ThreadCount(), 1);
    EXPECT_GE(RasterThreadsOfMachine(), 1);
}

} // namespace
