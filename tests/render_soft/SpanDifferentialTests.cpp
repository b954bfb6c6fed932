/*
 * Compares the vector span paths with the scalar one: the same input goes to both and the 16-bit
 * pixels must match exactly. DifferentialRig holds two buffers that start equal; Same runs one
 * span on both and compares its row, and AllSame compares the whole buffers at the end of a test,
 * which also catches writes outside the row. The buffers carry over from span to span, so blends
 * read earlier results. Further tests compare the row copy kernels and whole scenes drawn by two
 * CSoftRenderer objects. Random input comes from fixed seeds, so a failure can be repeated.
 */
#include "RasterFixture.h"

#include "render_soft/raster/Spans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace rastertest;

namespace {

constexpr SpanRoutine kAllSpans[] = {&SpanG3Opaque,    &SpanG3Add,    &SpanG3Half,
                                     &SpanGT3Opaque,   &SpanGT3Keyed, &SpanGT3Add,
                                     &SpanGT3Subtract, &SpanGT3Half,  &SpanGT3PerTexel};

// Colours are 5.11 and texture coordinates have 23 fraction bits. The row must lie in 0..479,
// because Same reads that row back from a 640 x 480 buffer.
struct SpanInput {
    int64_t xA, xB; // 16.16
    uint16_t colourA[3], colourB[3];
    uint32_t uA, vA, uB, vB;
    int row;
};

// One frame buffer for the scalar path and one for a vector path, fed the same spans; they must stay
// identical.
class DifferentialRig {
public:
    explicit DifferentialRig(SpanPath path) {
        std::mt19937 rng(99);
        for (int i = 0; i < 2; ++i) {
            pixels_[i].resize(640 * 480);
            for (uint16_t& p : pixels_[i]) {
                p = static_cast<uint16_t>(rng());
            }
            states_[i].frameBuffer = pixels_[i].data();
            states_[i].kernels = &KernelsFor(i == 0 ? SpanPath::Scalar : path);
        }
        // Makes the two buffers equal. states_[1].frameBuffer was taken from the second one in the
        // loop, so its storage has to stay where it is; both vectors already have the same size.
        pixels_[1] = pixels_[0];
    }

    void Fill(uint16_t value) {
        for (auto& pixels : pixels_) {
            std::fill(pixels.begin(), pixels.end(), value);
        }
    }

    // Runs the span on both paths and reports whether its row came out the same.
    bool Same(SpanRoutine span, const SpanInput& in, const TextureEntry* texture) {
        // Both states get cleared edges and the full input on each call, so nothing a span leaves
        // in its edges reaches the next run.
        for (SoftRasterState& state : states_) {
            state.edgeA = {};
            state.edgeB = {};
            state.edgeA.x = in.xA;
            state.edgeB.x = in.xB;
            state.edgeA.red = in.colourA[0];
            state.edgeA.green = in.colourA[1];
            state.edgeA.blue = in.colourA[2];
            state.edgeB.red = in.colourB[0];
            state.edgeB.green = in.colourB[1];
            state.edgeB.blue = in.colourB[2];
            state.edgeA.u = in.uA;
            state.edgeA.v = in.vA;
            state.edgeB.u = in.uB;
            state.edgeB.v = in.vB;
            state.texture = texture;
            state.row = in.row;
            span(state);
        }
        const size_t start = static_cast<size_t>(in.row) * 640;
        return std::equal(pixels_[0].begin() + start, pixels_[0].begin() + start + 640,
                          pixels_[1].begin() + start);
    }

    bool AllSame() const { return pixels_[0] == pixels_[1]; }

private:
    std::vector<uint16_t> pixels_[2];
    SoftRasterState states_[2];
};

// Clear, semi-transparent and opaque texels at random.
TextureEntry RandomTexture(int width, int height, std::mt19937& rng) {
    return MakeTexture(width, height, [&](int, int) {
        // About half of the texels come out opaque, a quarter clear and a quarter semi. Setting
        // bit 15 keeps a semi texel from being 0. The casts give each return the same type, which
        // the lambda's deduced return type needs.
        switch (rng() % 4) {
        case 0:
            return uint16_t{0};
        case 1:
            return static_cast<uint16_t>(rng() | 0x8000);
        default:
            return static_cast<uint16_t>(rng() & 0x7FFF);
        }
    });
}

// BoundaryCases picks entry 3, the 256 x 256 texture, by index, so the order of the sizes matters.
std::vector<TextureEntry> RandomTextures(std::mt19937& rng) {
    std::vector<TextureEntry> textures;
    for (const auto& [width, height] : {std::pair{1, 1}, {3, 5}, {64, 64}, {256, 256}, {512, 300}}) {
        textures.push_back(RandomTexture(width, height, rng));
    }
    return textures;
}

using SpanDifferential = VectorPathTest;

TEST_P(SpanDifferential, RandomSpansOfEveryWidthAndMode) {
    std::mt19937 rng(20240601);
    const std::vector<TextureEntry> textures = RandomTextures(rng);
    DifferentialRig rig(GetParam());
    const auto colour = [&] {
        // Mostly the values edges can hold, sometimes any 16-bit value.
        return static_cast<uint16_t>(rng() % 8 == 0 ? rng() : rng() % 0xF801);
    };
    for (int width = 1; width <= 640; ++width) {
        for (SpanRoutine span : kAllSpans) {
            // Ranges from -(width / 2) to 639 + width - width / 2, so spans are cut on either side
            // and some miss the buffer: width 640 gives -320 to 959.
            const int64_t left = static_cast<int64_t>(rng() % (640 + width)) - width / 2;
            SpanInput in{};
            in.xA = left * 65536 + rng() % 65536;
            in.xB = (left + width) * 65536 + rng() % 65536;
            for (int c = 0; c < 3; ++c) {
                in.colourA[c] = colour();
                in.colourB[c] = colour();
            }
            // Coordinates take any 32-bit value, up to just below 512 texels, so on the smaller
            // textures many lie outside and are clamped.
            in.uA = static_cast<uint32_t>(rng());
            in.vA = static_cast<uint32_t>(rng());
            in.uB = static_cast<uint32_t>(rng());
            in.vB = static_cast<uint32_t>(rng());
            in.row = static_cast<int>(rng() % 480);
            const TextureEntry& texture = textures[rng() % textures.size()];
            ASSERT_TRUE(rig.Same(span, in, &texture))
                << "width " << width << " left " << left << " row " << in.row;
        }
    }
    EXPECT_TRUE(rig.AllSame());
}

// Widths around the lane count, every dither phase, both clip sides, saturating colours and destinations.
TEST_P(SpanDifferential, BoundaryCases) {
    std::mt19937 rng(7);
    const std::vector<TextureEntry> textures = RandomTextures(rng);
    DifferentialRig rig(GetParam());
    const int widths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 639, 640};
    // Start 633 leaves 7 columns: width 7 ends exactly at 640 and width 8 is cut. Starts 0 to 3
    // give the four dither columns, and -1 and -7 cut the left side.
    const int starts[] = {0, 1, 2, 3, -1, -7, 633};
    const uint16_t colours[][2] = {{0, 0},      {0xF800, 0xF800}, {0xFFFF, 0},
                                   {0, 0xFFFF}, {0xF800, 0},      {1, 0xF7FF}};
    // Black, white, white with bit 15 set, and level 1 in each channel with bit 15 set. They reach
    // saturation at both ends and show whether the paths treat bit 15 of the destination alike.
    const uint16_t dests[] = {0x0000, 0x7FFF, 0xFFFF, 0x8421};
    for (uint16_t dest : dests) {
        rig.Fill(dest);
        for (int width : widths) {
            for (int start : starts) {
                for (const auto& pair : colours) {
                    for (SpanRoutine span : kAllSpans) {
                        SpanInput in{};
                        in.xA = int64_t{start} * 65536;
                        in.xB = int64_t{start + width} * 65536;
                        for (int c = 0; c < 3; ++c) {
                            in.colourA[c] = pair[0];
                            in.colourB[c] = pair[1];
                        }
                        // uA and vA stay 0 from the initialiser. The texture is 256 texels wide,
                        // so a span of 640 columns passes the last column about halfway and has
                        // both plain and clamped reads.
                        in.uB = 511u << 23;
                        in.vB = static_cast<uint32_t>(rng());
                        // The mask keeps the row in 0..7 even for a negative sum: width 1 and
                        // start -7 give -6, which becomes 2.
                        in.row = (width + start) & 7;
                        ASSERT_TRUE(rig.Same(span, in, &textures[3]))
                            << "width " << width << " start " << start << " dest " << dest;
                    }
                }
            }
        }
    }
    EXPECT_TRUE(rig.AllSame());
}

// Magnified spans inside the texture, which a vector path may fetch a window of texels at a time: steps up to
// a column and around a fifteenth of a row per pixel either way, around seven columns a block, rows changing
// inside a block, spans reaching the texture's last column or starting there, textures just wide enough and
// too narrow, too wide or too tall for a window, spans of every length around a block, clipped on the left.
TEST_P(SpanDifferential, MagnifiedSpansInsideTheTexture) {
    std::mt19937 rng(4242);
    std::vector<TextureEntry> textures;
    for (const auto& [width, height] :
         {std::pair{7, 9}, {8, 8}, {9, 3}, {16, 16}, {64, 64}, {100, 37}, {510, 20}, {511, 20}, {40, 511}}) {
        textures.push_back(RandomTexture(width, height, rng));
    }
    // Texels moved per pixel: columns, rows.
    const std::pair<double, double> steps[] = {{1, 1.0 / 16},      {-1, -1.0 / 16},    {1, -0.066},
                                               {-1, 0.066},        {0.9999, 0.0666},   {0.47, -0.03},
                                               {-0.3, 0.01},       {0.1, 0.0625},      {0, 0},
                                               {0, -0.05},         {0.02, 0},          {1.02, 0.01},
                                               {-0.5, 0.07},       {0.25, 1.0 / 15.0}, {7.0 / 15, 0.05},
                                               {-7.0 / 15, -0.02}, {0.4666, 0.03}};
    enum class Reach { Anywhere, ToLastColumn, FromLastColumn };
    DifferentialRig rig(GetParam());
    for (const TextureEntry& texture : textures) {
        const double width = texture.width;
        const double height = texture.height;
        for (const auto& [columns, rows] : steps) {
            for (Reach reach : {Reach::Anywhere, Reach::ToLastColumn, Reach::FromLastColumn}) {
                // Runs each length from 1 to 36, then 47, 58 and 69.
                for (int n = 1; n <= 70; n += (n < 36 ? 1 : 11)) {
                    for (SpanRoutine span : kAllSpans) {
                        const double du = columns * n;
                        const double dv = rows * n;
                        // Start and end inside the texture where the span fits in it.
                        const auto start = [&](double size, double delta) {
                            // How far the start can move while the span stays inside: for size 64
                            // and delta -32 the room is 32, so starts run from 32 to just below
                            // 64. A span longer than the texture gets room 0 and runs over its
                            // edge.
                            const double room = std::max(0.0, size - std::abs(delta));
                            return std::max(0.0, -delta) + room * (rng() % 1024) / 1024.0;
                        };
                        double u = start(width, du);
                        if (reach == Reach::ToLastColumn) {
                            // Puts the end 0.001 texels before the right side: width 64 and du 16
                            // start at 47.999 and end at 63.999. With a falling step the span
                            // starts beyond the texture and comes back to its last column.
                            u = std::max(0.0, width - du - 0.001);
                        } else if (reach == Reach::FromLastColumn) {
                            u = width - 0.001;
                        }
                        const double v = start(height, dv);
                        // Going through int64_t lets values outside the range wrap to 32 bits,
                        // where converting a negative double straight to uint32_t is undefined.
                        // They do occur: 6.999 on the texture 7 wide, moved 36 columns to the
                        // left, is below zero.
                        const auto fixed = [](double texels) {
                            return static_cast<uint32_t>(
                                static_cast<int64_t>(std::floor(texels * (1 << 23))));
                        };
                        // About one span in four begins at column 0 or up to n columns to its
                        // left. The rest begin at 0 to 599, and 599 + 69 = 668 also runs off the
                        // right side.
                        const int64_t left =
                            rng() % 4 == 0 ? -static_cast<int64_t>(rng() % (n + 1)) : rng() % 600;
                        SpanInput in{};
                        in.xA = left * 65536 + rng() % 65536;
                        in.xB = (left + n) * 65536 + rng() % 65536;
                        for (int c = 0; c < 3; ++c) {
                            in.colourA[c] = static_cast<uint16_t>(rng() % 0xF801);
                            in.colourB[c] = static_cast<uint16_t>(rng() % 0xF801);
                        }
                        in.uA = fixed(u);
                        in.uB = fixed(u + du);
                        in.vA = fixed(v);
                        in.vB = fixed(v + dv);
                        in.row = static_cast<int>(rng() % 480);
                        ASSERT_TRUE(rig.Same(span, in, &texture))
                            << texture.width << "x" << texture.height << " columns " << columns << " rows "
                            << rows << " reach " << static_cast<int>(reach) << " width " << n << " left "
                            << left;
                    }
                }
            }
        }
    }
    EXPECT_TRUE(rig.AllSame());
}

TEST_P(SpanDifferential, CopyRowsMatchScalar) {
    std::mt19937 rng(5);
    std::vector<uint16_t> source(640);
    const SpanKernels& scalar = KernelsFor(SpanPath::Scalar);
    const SpanKernels& simd = KernelsFor(GetParam());
    for (int count = 1; count <= 640; ++count) {
        for (uint16_t& p : source) {
            p = static_cast<uint16_t>(rng());
        }
        for (int format = 0; format < 2; ++format) {
            for (int doubled = 0; doubled < 2; ++doubled) {
                // One element more than the largest count, with 0x5555 marking what no copy has
                // touched. Comparing whole vectors therefore checks the tail as well.
                std::vector<uint16_t> a(641, 0x5555);
                std::vector<uint16_t> b(641, 0x5555);
                // count is in destination pixels for the doubled kernels too: the element at count
                // has to keep its marker in both cases.
                scalar.copyRow[format][doubled](a.data(), source.data(), count);
                simd.copyRow[format][doubled](b.data(), source.data(), count);
                ASSERT_EQ(a, b) << "count " << count << " format " << format << " doubled " << doubled;
                EXPECT_EQ(a[count], 0x5555);
            }
        }
    }
}

// Whole scenes of random triangles and sprites come out the same on both paths.
TEST_P(SpanDifferential, RandomScenesMatchScalar) {
    std::mt19937 rng(31337);
    const std::vector<TextureEntry> textures = RandomTextures(rng);
    for (SoftFrameSize size : kAllSizes) {
        CSoftRenderer scalar(size, SpanPath::Scalar);
        CSoftRenderer simd(size, GetParam());
        // x runs from -80 to 719 and y from -60 to 539, so primitives can cross all four sides of
        // a 640 x 480 frame.
        const auto vertex = [&] {
            return Vt(static_cast<int32_t>(rng() % 800) - 80, static_cast<int32_t>(rng() % 600) - 60,
                      static_cast<uint32_t>(rng()), static_cast<uint16_t>(rng() % 256),
                      static_cast<uint16_t>(rng() % 256));
        };
        for (int i = 0; i < 120; ++i) {
            const GT3Vertex p0 = vertex(), p1 = vertex(), p2 = vertex();
            const TextureEntry& texture = textures[rng() % textures.size()];
            // Mode, texture and vertices are drawn once, before the renderer loop, so both
            // renderers get the same primitive. The range includes 4, a value above the named
            // modes.
            const auto mode = static_cast<BlendMode>(rng() % 5);
            for (CSoftRenderer* renderer : {&scalar, &simd}) {
                if (i % 3 == 0) {
                    renderer->DrawG3(Vg(p0.x, p0.y, p0.colour), Vg(p1.x, p1.y, p1.colour),
                                     Vg(p2.x, p2.y, p2.colour), mode, 1);
                } else if (i % 3 == 1) {
                    renderer->DrawGT3(p0, p1, p2, &texture, mode, 1);
                } else {
                    // The sprite is upright because its corners share two columns and two rows: p0
                    // at (10, 20), p1.x = 100 and p2.y = 80 give (10, 20), (100, 20), (10, 80) and
                    // (100, 80).
                    const GT3Vertex topRight = Vt(p1.x, p0.y, p1.colour, p1.u, p0.v);
                    const GT3Vertex bottomLeft = Vt(p0.x, p2.y, p2.colour, p0.u, p2.v);
                    const GT3Vertex bottomRight = Vt(p1.x, p2.y, p0.colour, p1.u, p2.v);
                    renderer->DrawSpriteRect(p0, topRight, bottomLeft, bottomRight, &texture);
                }
            }
        }
        EXPECT_TRUE(std::equal(scalar.Pixels(), scalar.Pixels() + scalar.PixelCount(), simd.Pixels()))
            << SizeName(size);
        // Without this check, two renderers that drew nothing would also compare equal.
        EXPECT_GT(CountDrawn(scalar), scalar.PixelCount() / 2) << "the scenes draw something";
    }
}

// Only the vector paths are listed, since the scalar path is the reference in each test.
// SpanPathName supplies the test name suffix, so it must differ between paths and use only
// characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(Paths, SpanDifferential, ::testing::ValuesIn(kVectorPaths),
                         [](const auto& info) { return SpanPathName(info.param); });

} // namespace
