/*
 * Calls the span routines directly on small hand-built inputs and compares the pixels with values
 * worked out from the blend and dither formulas. A SpanRig owns the frame buffer and the raster
 * state; a test sets both edges, adds texture coordinates or separate channel colours, runs one
 * row and reads pixels back. The Spans tests repeat for each path that ExistingSpanPaths returns,
 * so those paths all answer to the same numbers. The last test covers how a routine is chosen from
 * blend mode and texture flags.
 */
#include "RasterFixture.h"

#include "render_soft/raster/Spans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace rastertest;

namespace {

// Dither rank K, indexed by row & 3 and column & 3. The full dither is D = 512K - 1 and the half
// dither is Dh = 256K - 1, both 0 where K is 0: K = 3 gives 1535 and 767.
constexpr int kK[4][4] = {{1, 3, 0, 2}, {0, 2, 1, 3}, {2, 0, 3, 1}, {3, 1, 2, 0}};

uint16_t Grey(int level) {
    return Rgb555(level, level, level);
}

// A frame buffer and a raster state for calling span routines directly.
struct SpanRig {
    // The buffer starts as zeros, which the tests read as not drawn. The state points into it, so
    // the vector must keep its size and the rig must not be copied.
    explicit SpanRig(SpanPath path, SoftFrameSize size = SoftFrameSize::Size640x480)
        : pixels(static_cast<size_t>(FrameWidth(size)) * FrameHeight(size)) {
        state.frameBuffer = pixels.data();
        state.frameSize = size;
        state.kernels = &KernelsFor(path);
    }

    int Width() const { return FrameWidth(state.frameSize); }

    // Edges at whole columns; every channel of edge A at colourA, of edge B at colourB.
    void Edges(int64_t xA, int64_t xB, uint16_t colourA, uint16_t colourB) {
        // Clears u and v as well, so a test sets texture coordinates, or colours that differ by
        // channel, after this call. Positions are 16.16 fixed point: column 5 is 327680.
        state.edgeA = {};
        state.edgeB = {};
        state.edgeA.x = xA * 65536;
        state.edgeB.x = xB * 65536;
        state.edgeA.red = state.edgeA.green = state.edgeA.blue = colourA;
        state.edgeB.red = state.edgeB.green = state.edgeB.blue = colourB;
    }

    void Run(SpanRoutine span, int row) {
        state.row = row;
        span(state);
    }

    uint16_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * Width() + x]; }

    std::vector<uint16_t> pixels;
    SoftRasterState state;
};

class Spans : public ::testing::TestWithParam<SpanPath> {};

TEST_P(Spans, OnePixelTakesEdgeAColourWithItsLowestBitClearedPlusDither) {
    SpanRig rig(GetParam());
    for (int row = 0; row < 4; ++row) {
        rig.Edges(5, 6, 0x4601, 0x0000);
        // Edge B is exclusive and its fraction is dropped, so the span still ends before column 6.
        rig.state.edgeB.x += 0xFFFF; // anywhere inside column 6
        rig.Run(&SpanG3Opaque, row);
    }
    // D at column 5 is 1535, 1023, 0, 511 on rows 0..3; 0x4601 would reach level 9 on row 3.
    const int expected[4] = {9, 9, 8, 8};
    // 0x4600 is level 8 plus 1536. Rows 0 and 1 add 1535 and 1023 and pass 2048, giving 9; row 3
    // adds 511 and stops at 2047, where one more bit of colour would give 9.
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(rig.At(5, row), Grey(expected[row])) << "row " << row;
        EXPECT_EQ(rig.At(4, row), 0);
        EXPECT_EQ(rig.At(6, row), 0);
    }
}

// Channel fractions 1538, 1026 and 514 cross a level exactly when D is at least 511, 1023 and 1535, so the
// three channels together tell K at every pixel.
TEST_P(Spans, DitherFollowsTheFrameBufferNotThePrimitive) {
    SpanRig rig(GetParam());
    // Starts 3 and 6 put the first pixel on another dither column than start 0, so a pattern
    // counted from the start of the span would fail there.
    for (int start : {0, 3, 6}) {
        for (int row = 0; row < 8; ++row) {
            rig.Edges(start, start + 13, 0, 0);
            for (SoftRasterEdge* edge : {&rig.state.edgeA, &rig.state.edgeB}) {
                edge->red = 10 * 2048 + 1538;
                edge->green = 10 * 2048 + 1026;
                edge->blue = 10 * 2048 + 514;
            }
            // 8 * start leaves row & 3 unchanged and gives each start its own rows, from 0, 24 and
            // 48.
            rig.Run(&SpanG3Opaque, row + 8 * start);
            for (int x = start; x < start + 13; ++x) {
                const uint16_t p = rig.At(x, row + 8 * start);
                // Level 10 in three channels makes 30, and each crossing adds one. K = 2 means D =
                // 1023: 1538 and 1026 reach 2561 and 2049, 514 stays at 1537, so the sum is 32.
                EXPECT_EQ(Red(p) + Green(p) + Blue(p) - 30, kK[row & 3][x & 3])
                    << "column " << x << " row " << row;
            }
        }
    }
}

// Dh is 255, 511, 767 for K 1, 2, 3: a modulated texel whose 4P fraction is 1796, 1540 or 1284 crosses a
// level exactly at those values.
TEST_P(Spans, HalfDitherOfThePerTexelSpan) {
    // Searches the even colours for one whose 4P against a level 31 texel is level 10 plus the
    // wanted fraction. For 1796 it stops at 22996: P = 11498 * 31 / 64 = 5569 and 4P = 22276 = 10
    // * 2048 + 1796.
    const auto colourForFraction = [](int fraction) {
        for (int c = 0; c <= 0xF800; c += 2) {
            const int fourP = 4 * ((c >> 1) * 31 / 64);
            if (fourP % 2048 == fraction && fourP / 2048 == 10) {
                return static_cast<uint16_t>(c);
            }
        }
        return uint16_t{0};
    };
    SpanRig rig(GetParam());
    const TextureEntry texture = MakeTexture(1, 1, [](int, int) { return Rgb555(31, 31, 31); });
    rig.state.texture = &texture;
    for (int row = 0; row < 4; ++row) {
        rig.Edges(0, 8, 0, 0);
        for (SoftRasterEdge* edge : {&rig.state.edgeA, &rig.state.edgeB}) {
            edge->red = colourForFraction(1796);
            edge->green = colourForFraction(1540);
            edge->blue = colourForFraction(1284);
        }
        rig.Run(&SpanGT3PerTexel, row);
        for (int x = 0; x < 8; ++x) {
            const uint16_t p = rig.At(x, row);
            EXPECT_EQ(Red(p) + Green(p) + Blue(p) - 30, kK[row][x & 3]) << "column " << x << " row " << row;
        }
    }
}

struct BlendCase {
    const char* name;
    SpanRoutine span;
    uint16_t dest;
    uint16_t texel;
    uint16_t colour;      // every channel, 5.11
    uint16_t expected[4]; // columns 0..3 of row 0, where K is 1, 3, 0, 2
};

TEST_P(Spans, BlendModesFollowTheirFormulas) {
    // Levels 4, 17 and 20 in red, green and blue, so a mixed-up channel shows in the blended
    // results.
    const uint16_t kept = 0x1234;
    // Many cases use 0xF800, which is 31 * 2048. G3 half adds the full D to half the colour, 15 *
    // 2048 + 1024, so only K = 3 passes 2048 and draws 16. A level 31 texel gives P = 15376 and 4P
    // = 30 * 2048 + 64, which is why full colour draws 30. Per texel semi takes 2P = 30752 plus
    // 1024 * d: over levels 4, 17 and 20 that is 34848, 48160 and 51232, or levels 17, 23 and 25.
    const BlendCase cases[] = {
        {"G3 opaque", &SpanG3Opaque, 0, 0, 0x4600, {Grey(8), Grey(9), Grey(8), Grey(9)}},
        {"G3 add", &SpanG3Add, Grey(10), 0, 0x4000, {Grey(18), Grey(18), Grey(18), Grey(18)}},
        {"G3 add saturates", &SpanG3Add, Grey(31), 0, 0xF800, {Grey(31), Grey(31), Grey(31), Grey(31)}},
        {"G3 half", &SpanG3Half, 0, 0, 0xF800, {Grey(15), Grey(16), Grey(15), Grey(15)}},
        {"G3 half over grey", &SpanG3Half, Grey(10), 0, 0xF800, {Grey(20), Grey(21), Grey(20), Grey(20)}},
        {"GT3 opaque full colour",
         &SpanGT3Opaque,
         0,
         Grey(31),
         0xF800,
         {Grey(30), Grey(30), Grey(30), Grey(30)}},
        {"GT3 opaque half colour",
         &SpanGT3Opaque,
         0,
         Grey(31),
         0x8000,
         {Grey(15), Grey(16), Grey(15), Grey(15)}},
        {"GT3 keyed dark texel", &SpanGT3Keyed, kept, Rgb555(1, 0, 0), 0x8000, {kept, kept, kept, kept}},
        {"GT3 keyed clear texel", &SpanGT3Keyed, kept, 0, 0xF800, {kept, kept, kept, kept}},
        {"GT3 keyed opaque black", &SpanGT3Keyed, kept, 0x0001, 0xF800, {kept, kept, kept, kept}},
        {"GT3 keyed has no dither",
         &SpanGT3Keyed,
         kept,
         Grey(31),
         0xF800,
         {Grey(30), Grey(30), Grey(30), Grey(30)}},
        {"GT3 add", &SpanGT3Add, Grey(10), Grey(16), 0xF800, {Grey(25), Grey(26), Grey(25), Grey(25)}},
        {"GT3 add saturates",
         &SpanGT3Add,
         Grey(31),
         Grey(31),
         0xF800,
         {Grey(31), Grey(31), Grey(31), Grey(31)}},
        {"GT3 subtract",
         &SpanGT3Subtract,
         Grey(31),
         Grey(8),
         0xF800,
         {Grey(23), Grey(23), Grey(23), Grey(23)}},
        {"GT3 subtract floors", &SpanGT3Subtract, Grey(20), Grey(31), 0xF800, {0, 0, 0, 0}},
        {"GT3 half", &SpanGT3Half, 0, Grey(31), 0xF800, {Grey(15), Grey(15), Grey(15), Grey(15)}},
        {"GT3 half over white",
         &SpanGT3Half,
         Grey(31),
         Grey(31),
         0xF800,
         {Grey(30), Grey(30), Grey(30), Grey(30)}},
        {"GT3 half black semi",
         &SpanGT3Half,
         Grey(20),
         0x8000,
         0xF800,
         {Grey(10), Grey(10), Grey(10), Grey(10)}},
        {"per texel clear", &SpanGT3PerTexel, kept, 0, 0xF800, {kept, kept, kept, kept}},
        {"per texel semi",
         &SpanGT3PerTexel,
         kept,
         0xFFFF,
         0xF800,
         {Rgb555(17, 23, 25), Rgb555(17, 23, 25), Rgb555(17, 23, 25), Rgb555(17, 23, 25)}},
        {"per texel opaque",
         &SpanGT3PerTexel,
         kept,
         Grey(31),
         0xF800,
         {Grey(30), Grey(30), Grey(30), Grey(30)}},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        SpanRig rig(GetParam());
        // One texel serves the whole span, so u and v can stay at the zeros Edges leaves. The
        // value goes in raw, bit 15 included.
        const TextureEntry texture = MakeTexture(1, 1, [&](int, int) { return c.texel; });
        rig.state.texture = &texture;
        std::fill(rig.pixels.begin(), rig.pixels.end(), c.dest);
        rig.Edges(0, 4, c.colour, c.colour);
        rig.Run(c.span, 0);
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(rig.At(x, 0), c.expected[x]) << "column " << x;
        }
        EXPECT_EQ(rig.At(4, 0), c.dest);
    }
}

// The modulating modes give each channel the level of their formula in P = floor(c t / 128) of its colour c
// and texel channel t, the dither K and the destination level d, for every texel level and a spread of
// colours.
TEST_P(Spans, ModulationFollowsItsFormulaAtEveryLevel) {
    const uint16_t kept = Rgb555(4, 17, 20);
    // Scale 512 gives D and 256 gives Dh. K = 0 is a case of its own because the formula would
    // give -1.
    const auto dither = [](int k, int scale) { return k == 0 ? 0 : scale * k - 1; };
    // The level functions need no clamp: the largest P is 15871, and 4P plus 1535 is 65019, still
    // level 31.
    const struct {
        const char* name;
        SpanRoutine span;
        uint16_t semi; // bit 15 of every texel
        bool keyed;    // black keeps the destination
        int (*level)(int p, int d, int dither, int halfDither);
    } modes[] = {
        {"opaque", &SpanGT3Opaque, 0, false,
         [](int p, int, int dither, int) { return (4 * p + dither) >> 11; }},
        {"keyed", &SpanGT3Keyed, 0, true, [](int p, int, int, int) { return (4 * p) >> 11; }},
        {"half", &SpanGT3Half, 0, false,
         [](int p, int d, int, int halfDither) { return (2 * p + halfDither + 1024 * d) >> 11; }},
        {"per texel", &SpanGT3PerTexel, 0, false,
         [](int p, int, int, int halfDither) { return (4 * p + halfDither) >> 11; }},
        {"per texel semi", &SpanGT3PerTexel, 0x8000, false,
         [](int p, int d, int, int halfDither) { return (2 * p + halfDither + 1024 * d) >> 11; }},
    };
    const int dest[3] = {4, 17, 20};
    SpanRig rig(GetParam());
    for (const auto& mode : modes) {
        for (int t = 0; t < 32; ++t) {
            // Three different walks through the 32 levels; 7 is odd, so (7t + 3) & 31 also visits
            // each level once.
            const int texel[3] = {t, 31 - t, (7 * t + 3) & 31};
            const TextureEntry texture = MakeTexture(1, 1, [&](int, int) {
                return static_cast<uint16_t>(Rgb555(texel[0], texel[1], texel[2]) | mode.semi);
            });
            // The step of 194 is even and the other two channels stay even too, so clearing the
            // lowest bit, as the spans do, changes nothing in the formula. It makes 338 colours
            // per texel.
            for (uint32_t c = 0; c < 65536; c += 2 * 97) {
                const uint16_t colour[3] = {static_cast<uint16_t>(c),
                                            static_cast<uint16_t>((5 * c + 0x1234) & 0xFFFE),
                                            static_cast<uint16_t>(65534 - c)};
                rig.state.texture = &texture;
                // The rig is shared by all modes and colours, so the destination is put back
                // before each run.
                std::fill_n(&rig.At(0, 1), 32, kept);
                rig.Edges(0, 32, 0, 0);
                for (SoftRasterEdge* edge : {&rig.state.edgeA, &rig.state.edgeB}) {
                    edge->red = colour[0];
                    edge->green = colour[1];
                    edge->blue = colour[2];
                }
                rig.Run(mode.span, 1);
                for (int x = 0; x < 32; ++x) {
                    const int k = kK[1][x & 3];
                    int level[3];
                    for (int i = 0; i < 3; ++i) {
                        // This equals c * t / 128, and the product stays below 2^31, so 32 bits
                        // hold it. For c = 0x8000 and t = 31 it gives 7936.
                        const int p =
                            static_cast<int>((colour[i] * (static_cast<uint32_t>(texel[i]) << 9)) >> 16);
                        level[i] = mode.level(p, dest[i], dither(k, 512), dither(k, 256));
                    }
                    const uint16_t modulated = Rgb555(level[0], level[1], level[2]);
                    // Keying looks at the modulated colour, not at the texel: a level 1 channel
                    // under 0xF800 has 4P = 1984 and falls to level 0, and if the other two are 0
                    // as well the destination stays.
                    const uint16_t expected = mode.keyed && modulated == 0 ? kept : modulated;
                    ASSERT_EQ(rig.At(x, 1), expected)
                        << mode.name << ", texel " << t << ", colour " << c << ", column " << x;
                }
            }
        }
    }
}

// Columns cut off at either side change nothing in the columns that remain: the same span moved fully onto
// the buffer by a multiple of four columns (the dither period) gives the same pixels.
TEST_P(Spans, ClippedSpansKeepTheGradientsOfTheFullSpan) {
    const TextureEntry texture = MakeTexture(64, 64, [](int x, int y) { return IndexTexel(x + 64 * y); });
    const struct {
        int64_t left, right, shift;
        bool fromRight; // left and right count from the buffer's right end
    } cases[] = {{-10, 10, 20, false}, {-3, 5, 4, false}, {-1, 300, 4, false},
                 {-10, 10, -20, true}, {-1, 6, -8, true}, {-300, 1, -4, true}};
    // The channels and coordinates change at different rates, with blue rising slower than red and
    // v falling while u rises, so a gradient restarted at the clipped column would show.
    const auto setUp = [&](SpanRig& rig, int64_t left, int64_t right) {
        rig.state.texture = &texture;
        rig.Edges(left, right, 0x0800, 0xF000);
        rig.state.edgeB.blue = 0x1000;
        rig.state.edgeA.u = 3u << 23;
        rig.state.edgeB.u = 60u << 23;
        rig.state.edgeA.v = 50u << 23;
        rig.state.edgeB.v = 2u << 23;
    };
    for (SoftFrameSize size : {SoftFrameSize::Size320x240, SoftFrameSize::Size640x480}) {
        for (SpanRoutine span : {&SpanG3Opaque, &SpanGT3PerTexel}) {
            for (const auto& c : cases) {
                SpanRig clipped(GetParam(), size);
                SpanRig reference(GetParam(), size);
                const int width = clipped.Width();
                // With fromRight, -10..10 on a buffer 320 wide is 310..330, and the shift of -20
                // places the reference at 290..310.
                const int64_t left = c.left + (c.fromRight ? width : 0);
                const int64_t right = c.right + (c.fromRight ? width : 0);
                SCOPED_TRACE(testing::Message() << width << " wide, span " << left << ".." << right);
                setUp(clipped, left, right);
                clipped.Run(span, 0);
                setUp(reference, left + c.shift, right + c.shift);
                reference.Run(span, 0);
                for (int x = 0; x < width; ++x) {
                    const bool inside = x >= left && x < right;
                    const uint16_t expected = inside ? reference.At(static_cast<int>(x + c.shift), 0) : 0;
                    ASSERT_EQ(clipped.At(x, 0), expected) << "column " << x;
                }
                EXPECT_EQ(clipped.At(0, 1), 0) << "nothing runs into the next row";
            }
        }
    }
}

TEST_P(Spans, SpansWithNoColumnsOnTheBufferDrawNothing) {
    // Off the right end, ending exactly at column 0, empty, reversed, and far off either side.
    // 2^40 columns are 2^56 in 16.16, so positions need 64 bits.
    const struct {
        int64_t left, right;
    } cases[] = {{640, 645}, {-5, 0}, {5, 5}, {6, 5}, {1000, -1000}, {-1LL << 40, -1}, {640, 1LL << 40}};
    SpanRig rig(GetParam());
    const TextureEntry texture = MakeTexture(2, 2, [](int, int) { return Grey(20); });
    rig.state.texture = &texture;
    for (const auto& c : cases) {
        for (SpanRoutine span : {&SpanG3Opaque, &SpanGT3Opaque}) {
            rig.Edges(c.left, c.right, 0xF800, 0xF800);
            rig.Run(span, 1);
        }
    }
    // One count at the end serves all cases, because the buffer is not cleared between them and a
    // stray pixel would stay.
    EXPECT_EQ(std::count(rig.pixels.begin(), rig.pixels.end(), 0), static_cast<long>(rig.pixels.size()));
}

TEST_P(Spans, SpanWiderThanTwoToTheThirtyTwoColumnsFillsTheRow) {
    SpanRig rig(GetParam());
    // The width is 2^34 columns, which 32 bits would cut to 0. The edge colours are equal, so the
    // row is flat at level 31.
    rig.Edges(-(1LL << 33), 1LL << 33, 0xF800, 0xF800);
    rig.Run(&SpanG3Opaque, 2);
    for (int x = 0; x < rig.Width(); ++x) {
        ASSERT_EQ(rig.At(x, 2), Grey(31)) << "column " << x;
    }
}

// Falling steps are rounded toward zero: a colour step of -1984 becomes -1982 (pixel 16 of row 2 then
// reaches level 16) and a texel step of -2^23 becomes -2^23 + 2 (pixel k shows column 8 - k, not 7 - k).
TEST_P(Spans, FallingStepsAreRoundedTowardZero) {
    SpanRig rig(GetParam());
    rig.Edges(0, 32, 0xF800, 0);
    // Pixel 16 on row 2 has K = 2, so D = 1023. With the step -1982 it holds 63488 - 31712 =
    // 31776, or 15 * 2048 + 1056, and the dither lifts it to 16. With -1984 it would hold 31744,
    // fraction 1024, and stop at 15.
    rig.Run(&SpanG3Opaque, 2);
    EXPECT_EQ(rig.At(0, 2), Grey(31));
    EXPECT_EQ(rig.At(16, 2), Grey(16));

    const TextureEntry texture = MakeTexture(9, 1, [](int x, int) { return IndexTexel(x); });
    rig.state.texture = &texture;
    rig.Edges(0, 8, 0xF800, 0xF800);
    // At pixel k, u is (8 - k) * 2^23 + 2k - 1. For k = 0 that is just below column 8, so column 7
    // is read; from k = 1 on it is column 8 - k, so pixels 0 and 1 share column 7.
    rig.state.edgeA.u = (8u << 23) - 1;
    rig.Run(&SpanGT3PerTexel, 4);
    EXPECT_EQ(TexelIndex(rig.At(0, 4)), 7);
    for (int x = 1; x < 8; ++x) {
        EXPECT_EQ(TexelIndex(rig.At(x, 4)), 8 - x) << "column " << x;
    }
}

// Texel coordinates beyond the texture read its last column and row.
TEST_P(Spans, TexelCoordinatesAreClampedToTheTexture) {
    SpanRig rig(GetParam());
    const TextureEntry texture = MakeTexture(4, 3, [](int x, int y) { return IndexTexel(x + 4 * y); });
    rig.state.texture = &texture;
    rig.Edges(0, 16, 0xF800, 0xF800);
    rig.state.edgeA.v = 200u << 23;
    rig.state.edgeB.v = 511u << 23;
    rig.state.edgeB.u = 300u << 23;
    rig.Run(&SpanGT3PerTexel, 0);
    // Every v here is past row 2, the last one, so indexes start at 2 * 4 = 8. Pixel 0 has u = 0;
    // pixel 15 is near column 281, clamped to 3, which gives 11.
    EXPECT_EQ(TexelIndex(rig.At(0, 0)), 8);
    EXPECT_EQ(TexelIndex(rig.At(15, 0)), 11);
}

// A texture wider than 256 texels: the step across the row stays right where a 32-bit difference would wrap.
TEST_P(Spans, WideTextureStepDoesNotWrap) {
    SpanRig rig(GetParam());
    const TextureEntry texture = MakeTexture(512, 1, [](int x, int) { return IndexTexel(x); });
    rig.state.texture = &texture;
    rig.Edges(0, 400, 0xF800, 0xF800);
    // 400 << 23 is above 2^31, so as a signed 32-bit difference it would turn negative.
    rig.state.edgeB.u = 400u << 23;
    rig.Run(&SpanGT3PerTexel, 0);
    // The rising step is rounded toward zero as well, to just under one column, so pixel x still
    // shows x - 1. Pixel 0 shows column 0 and is left out.
    for (int x = 1; x < 400; ++x) {
        ASSERT_EQ(TexelIndex(rig.At(x, 0)), x - 1) << "column " << x;
    }
}

TEST_P(Spans, TexturedSpansWithoutTexelsDrawNothing) {
    SpanRig rig(GetParam());
    TextureEntry empty;
    TextureEntry shortOfTexels = MakeTexture(4, 4, [](int, int) { return Grey(9); });
    // The entry still says 4 x 4 but holds 15 texels, so a routine has to compare the texel count
    // with the size before drawing.
    shortOfTexels.texels.pop_back();
    const TextureEntry* textures[] = {nullptr, &empty, &shortOfTexels};
    for (const TextureEntry* texture : textures) {
        rig.state.texture = texture;
        for (SpanRoutine span :
             {&SpanGT3Opaque, &SpanGT3Keyed, &SpanGT3Add, &SpanGT3Subtract, &SpanGT3Half, &SpanGT3PerTexel}) {
            rig.Edges(0, 8, 0xF800, 0xF800);
            rig.Run(span, 0);
        }
    }
    EXPECT_EQ(std::count(rig.pixels.begin(), rig.pixels.end(), 0), static_cast<long>(rig.pixels.size()));
}

INSTANTIATE_TEST_SUITE_P(Paths, Spans, ::testing::ValuesIn(ExistingSpanPaths()),
                         [](const auto& info) { return SpanPathName(info.param); });

TEST(SpanChoice, FollowsBlendModeAndTextureFlags) {
    const auto texture = [](int opaque, int clear, int semi) {
        TextureEntry entry;
        entry.hasOpaque = opaque;
        entry.hasClear = clear;
        entry.hasSemi = semi;
        return entry;
    };
    // Makes modes above the named ones. They fall back to the opaque routine, even for a texture
    // with clear texels.
    const auto above = [](uint16_t value) { return static_cast<BlendMode>(value); };
    // Half keeps the plain half span unless the texture has opaque or clear texels, which need a
    // decision per texel. Opaque becomes keyed for the texture with clear texels, while Add and
    // Subtract keep their own routine with all three flags set.
    const struct {
        BlendMode mode;
        TextureEntry flags;
        SpanRoutine expected;
    } gt3[] = {
        {BlendMode::Half, texture(0, 0, 1), &SpanGT3Half},
        {BlendMode::Half, texture(0, 0, 0), &SpanGT3Half},
        {BlendMode::Half, texture(1, 0, 1), &SpanGT3PerTexel},
        {BlendMode::Half, texture(0, 1, 0), &SpanGT3PerTexel},
        {BlendMode::Add, texture(1, 1, 1), &SpanGT3Add},
        {BlendMode::Subtract, texture(1, 1, 1), &SpanGT3Subtract},
        {BlendMode::Opaque, texture(1, 1, 0), &SpanGT3Keyed},
        {BlendMode::Opaque, texture(1, 0, 1), &SpanGT3Opaque},
        {above(4), texture(1, 1, 1), &SpanGT3Opaque},
        {above(0xFFFF), texture(0, 1, 0), &SpanGT3Opaque},
    };
    for (const auto& c : gt3) {
        EXPECT_EQ(ChooseGT3Span(c.mode, c.flags), c.expected) << "mode " << static_cast<int>(c.mode);
    }
    // Without a texture there is no subtract routine to choose, so Subtract draws opaque.
    const struct {
        BlendMode mode;
        SpanRoutine expected;
    } g3[] = {{BlendMode::Half, &SpanG3Half},
              {BlendMode::Add, &SpanG3Add},
              {BlendMode::Subtract, &SpanG3Opaque},
              {BlendMode::Opaque, &SpanG3Opaque},
              {above(7), &SpanG3Opaque}};
    for (const auto& c : g3) {
        EXPECT_EQ(ChooseG3Span(c.mode), c.expected) << "mode " << static_cast<int>(c.mode);
    }
}

} // namespace
