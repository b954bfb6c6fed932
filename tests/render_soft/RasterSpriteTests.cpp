/*
 * Checks which pixels a textured rectangle fills, which texel each of them shows, and when nothing
 * may be drawn. DrawSprite turns display coordinates and two texel corners into the four vertices
 * of DrawSpriteRect, in the order top left, top right, bottom left, bottom right. Tests that ask
 * where a pixel was sampled use index texels, which TexelIndex turns back into a position in the
 * texture. The parameterised tests repeat their checks at each frame size. They rely on a new
 * renderer being black, because a pixel counts as drawn when it is not zero.
 */
#include "RasterFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace rastertest;

namespace {

// With only two texel corners, u changes from left to right alone and v from top to bottom alone.
struct Rect {
    int left, top, right, bottom; // display coordinates, right and bottom exclusive
    int u0, v0, u1, v1;           // texel coordinates of the corners
};

// The result is always an upright rectangle, since vertices on one side share their x or y.
// Slanted shapes need a direct call of DrawSpriteRect.
void DrawSprite(CSoftRenderer& renderer, const Rect& r, const TextureEntry* texture,
                uint32_t colour = kWhite) {
    // Vertices hold 16-bit texel coordinates: 0 to 65535 pass unchanged, larger values would wrap.
    const auto u = [](int value) { return static_cast<uint16_t>(value); };
    renderer.DrawSpriteRect(Vt(r.left, r.top, colour, u(r.u0), u(r.v0)),
                            Vt(r.right, r.top, colour, u(r.u1), u(r.v0)),
                            Vt(r.left, r.bottom, colour, u(r.u0), u(r.v1)),
                            Vt(r.right, r.bottom, colour, u(r.u1), u(r.v1)), texture);
}

// Texels are numbered row by row, so texel (3, 2) holds index 35. The static keeps pointers to the
// texture valid across tests.
const TextureEntry& IndexTexture16() {
    static const TextureEntry texture =
        MakeTexture(16, 16, [](int x, int y) { return IndexTexel(x + 16 * y); });
    return texture;
}

// The right-hand u is one past the last texel, but the step across a row is truncated: pixel k of a row
// shows texel column k - 1 (k > 0), so the 16 columns show texels 0, 0, 1, ..., 14. Down the sprite v
// runs from 0 toward 15 in steps of 15/16.
TEST(RasterSprite, SixteenTexelSpriteAtFullSize) {
    CSoftRenderer renderer(SoftFrameSize::Size640x480);
    DrawSprite(renderer, {100, 50, 116, 66, 0, 0, 15, 15}, &IndexTexture16());
    // Two extra pixels on each side catch a sprite that spills over its exclusive right and bottom
    // edges.
    for (int y = 48; y < 68; ++y) {
        for (int x = 98; x < 118; ++x) {
            const uint16_t p = PixelAt(renderer, x, y);
            if (x < 100 || x >= 116 || y < 50 || y >= 66) {
                ASSERT_EQ(p, 0) << x << ", " << y;
                continue;
            }
            const int column = std::max(x - 100 - 1, 0);
            // The last row, y 65, gives 15 * 15 / 16 = 14, so texel row 15 is not reached.
            const int row = (y - 50) * 15 / 16;
            // An undrawn pixel cannot pass here: black decodes to a negative index.
            ASSERT_EQ(TexelIndex(p), column + 16 * row) << x << ", " << y;
        }
    }
}

// Stretched over twice its width, a sprite still reaches its last texel column in its last pixel.
TEST(RasterSprite, StretchedSpriteReachesItsLastTexelColumn) {
    CSoftRenderer renderer(SoftFrameSize::Size640x480);
    const TextureEntry texture = MakeTexture(4, 1, [](int x, int) { return IndexTexel(x); });
    DrawSprite(renderer, {0, 0, 8, 1, 0, 0, 3, 0}, &texture);
    // Texel 0 fills three pixels, texels 1 and 2 two each, and texel 3 only the last.
    const int expected[8] = {0, 0, 0, 1, 1, 2, 2, 3};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(TexelIndex(PixelAt(renderer, x, 0)), expected[x]) << "column " << x;
    }
}

class RasterSpriteSizes : public ::testing::TestWithParam<SoftFrameSize> {};

// Display coordinates are halved to the frame buffer where it is smaller than the display.
TEST_P(RasterSpriteSizes, SpriteIsScaledToTheFrameBuffer) {
    CSoftRenderer renderer(GetParam());
    DrawSprite(renderer, {100, 50, 116, 66, 0, 0, 15, 15}, &IndexTexture16());
    const bool halfX = renderer.Width() == 320;
    const bool halfY = renderer.Height() == 240;
    // Columns 100 to 116 become 50 to 58 in a 320-wide buffer. Each axis is halved on its own, so
    // at 640x240 only the rows shrink.
    const int left = halfX ? 50 : 100, width = halfX ? 8 : 16;
    const int top = halfY ? 25 : 50, height = halfY ? 8 : 16;
    std::vector<std::string> expected;
    for (int y = top - 2; y < top + height + 2; ++y) {
        std::string row;
        for (int x = left - 2; x < left + width + 2; ++x) {
            row += x >= left && x < left + width && y >= top && y < top + height ? '#' : '.';
        }
        expected.push_back(row);
    }
    EXPECT_EQ(Coverage(renderer, left - 2, top - 2, width + 4, height + 4), expected);
    // Coverage sees only the window around the sprite; the total rules out pixels anywhere else.
    EXPECT_EQ(CountDrawn(renderer), width * height);
}

TEST_P(RasterSpriteSizes, SpritesThatCannotBeDrawnDrawNothing) {
    const TextureEntry& texture = IndexTexture16();
    TextureEntry empty;
    // Each case breaks one condition of an otherwise drawable sprite.
    const struct {
        const char* what;
        GT3Vertex p0, p1, p2, p3;
        const TextureEntry* texture;
        bool onlyWhenRowsAreHalved = false;
    } cases[] = {
        {"left side slanted", Vt(10, 10, kWhite), Vt(20, 10, kWhite), Vt(11, 20, kWhite), Vt(20, 20, kWhite),
         &texture},
        {"right side slanted", Vt(10, 10, kWhite), Vt(20, 10, kWhite), Vt(10, 20, kWhite), Vt(21, 20, kWhite),
         &texture},
        {"top slanted", Vt(10, 10, kWhite), Vt(20, 11, kWhite), Vt(10, 20, kWhite), Vt(20, 20, kWhite),
         &texture},
        {"bottom slanted", Vt(10, 10, kWhite), Vt(20, 10, kWhite), Vt(10, 20, kWhite), Vt(20, 21, kWhite),
         &texture},
        {"no height", Vt(10, 10, kWhite), Vt(20, 10, kWhite), Vt(10, 10, kWhite), Vt(20, 10, kWhite),
         &texture},
        {"upside down", Vt(10, 20, kWhite), Vt(20, 20, kWhite), Vt(10, 10, kWhite), Vt(20, 10, kWhite),
         &texture},
        {"mirrored", Vt(20, 10, kWhite), Vt(10, 10, kWhite), Vt(20, 20, kWhite), Vt(10, 20, kWhite),
         &texture},
        {"one row halved away", Vt(10, 20, kWhite), Vt(20, 20, kWhite), Vt(10, 21, kWhite),
         Vt(20, 21, kWhite), &texture, true},
        {"no texture", Vt(10, 10, kWhite), Vt(20, 10, kWhite), Vt(10, 20, kWhite), Vt(20, 20, kWhite),
         nullptr},
        {"texture never uploaded", Vt(10, 10, kWhite), Vt(20, 10, kWhite), Vt(10, 20, kWhite),
         Vt(20, 20, kWhite), &empty},
    };
    CSoftRenderer renderer(GetParam());
    for (const auto& c : cases) {
        // Rows 20 and 21 both halve to 10, which leaves no height. At full height the same sprite
        // has one row and would be drawn.
        if (c.onlyWhenRowsAreHalved && renderer.Height() == kDisplayHeight) {
            continue;
        }
        // The buffer is not cleared between cases, so pixels from one failing case also fail those
        // after it.
        renderer.DrawSpriteRect(c.p0, c.p1, c.p2, c.p3, c.texture);
        EXPECT_EQ(CountDrawn(renderer), 0) << c.what;
    }
}

TEST_P(RasterSpriteSizes, SpriteAboveTheTopHalvesToNoRow) {
    CSoftRenderer renderer(GetParam());
    // The bottom is exclusive, so no row from 0 on is reached, whether -1 halves to -1 or to 0.
    DrawSprite(renderer, {10, -2, 30, -1, 0, 0, 15, 15}, &IndexTexture16());
    EXPECT_EQ(CountDrawn(renderer), 0);
}

TEST_P(RasterSpriteSizes, SpriteOverTheWholeCoordinateRangeFillsTheBuffer) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    CSoftRenderer renderer(GetParam());
    // The sides are 2^32 - 1 long, more than a signed 32-bit difference can hold. Index texels are
    // never black, so every covered pixel counts.
    DrawSprite(renderer, {kMin, kMin, kMax, kMax, 0, 0, 65535, 65535}, &IndexTexture16());
    EXPECT_EQ(CountDrawn(renderer), renderer.PixelCount());
}

INSTANTIATE_TEST_SUITE_P(Sizes, RasterSpriteSizes, ::testing::ValuesIn(kAllSizes),
                         [](const auto& info) { return "Size" + SizeName(info.param); });

// Cut at the top-left corner, a sprite keeps the pixels it has when moved fully onto the buffer.
TEST(RasterSprite, SpriteCutAtTheTopLeftKeepsItsPixels) {
    CSoftRenderer cut(SoftFrameSize::Size640x480);
    CSoftRenderer whole(SoftFrameSize::Size640x480);
    DrawSprite(cut, {-8, -8, 24, 24, 0, 0, 15, 15}, &IndexTexture16(), 0x80F840);
    // Both sprites are 32 pixels square and so step alike. The shift of 8 is a multiple of the
    // four-row dither period, which keeps the shaded pixels comparable.
    DrawSprite(whole, {0, 0, 32, 32, 0, 0, 15, 15}, &IndexTexture16(), 0x80F840);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            ASSERT_EQ(PixelAt(cut, x, y), PixelAt(whole, x + 8, y + 8)) << x << ", " << y;
        }
    }
    EXPECT_EQ(CountDrawn(cut), 24 * 24);
}

// The four vertex colours shade the sprite: black at the top, white at the bottom.
TEST(RasterSprite, VertexColoursShadeTheSprite) {
    CSoftRenderer renderer(SoftFrameSize::Size640x480);
    const TextureEntry white = MakeTexture(2, 2, [](int, int) { return Rgb555(31, 31, 31); });
    // The texture is plain white, so differences between pixels come from the vertex colours
    // alone. Over 31 rows the colour rises by 248 / 31 = 8, one level per row.
    renderer.DrawSpriteRect(Vt(0, 0, 0), Vt(8, 0, 0, 1, 0), Vt(0, 31, kWhite, 0, 1), Vt(8, 31, kWhite, 1, 1),
                            &white);
    EXPECT_EQ(Red(PixelAt(renderer, 0, 0)), 0);
    EXPECT_GE(Red(PixelAt(renderer, 0, 30)), 28);
    for (int y = 1; y < 31; ++y) {
        // A row may be one level darker than the row above it, but no more.
        EXPECT_GE(Red(PixelAt(renderer, 3, y)) + 1, Red(PixelAt(renderer, 3, y - 1))) << "row " << y;
    }
}

} // namespace
