/*
 * Checks triangle drawing pixel by pixel: edge rounding, facing, colour and texel steps, clipping
 * and blending. Unlike sprites, triangles are given in buffer coordinates, so the same vertices
 * are expected to fill the same pixels at every frame size. Expected results come either from
 * small hand-computed shapes or from a second renderer that draws the same triangle in another
 * place or mode. Each test gets a new fixture and with it a black buffer; a test that needs
 * another background, or draws several cases in one buffer, clears it first.
 */
#include "RasterFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace rastertest;

namespace {

// The level must lie in 0 to 31, since a larger one would spill into the neighbouring channel.
uint16_t Grey(int level) {
    return Rgb555(level, level, level);
}

// Compares column x of one row with column x + columnShift of the other. Columns without a
// counterpart in b are compared with themselves and so pass.
bool SameRows(const CSoftRenderer& a, int rowA, const CSoftRenderer& b, int rowB, int columnShift = 0) {
    for (int x = 0; x < a.Width(); ++x) {
        const int xb = x + columnShift;
        const uint16_t expected = xb >= 0 && xb < b.Width() ? PixelAt(b, xb, rowB) : PixelAt(a, x, rowA);
        if (PixelAt(a, x, rowA) != expected) {
            return false;
        }
    }
    return true;
}

// The renderer is built from the test's parameter, so W and H vary and tests with fixed
// coordinates must fit 320x240 or expect to be cut.
class RasterTriangle : public ::testing::TestWithParam<SoftFrameSize> {
protected:
    CSoftRenderer renderer{GetParam()};
    int W() const { return renderer.Width(); }
    int H() const { return renderer.Height(); }
};

TEST_P(RasterTriangle, FrontFaceCoversItsRowsUpToTheBottomAndColumnsUpToTheRightEdge) {
    renderer.DrawG3(Vg(0, 0, kWhite), Vg(10, 0, kWhite), Vg(0, 10, kWhite), BlendMode::Opaque, 0);
    std::vector<std::string> expected;
    for (int row = 0; row < 12; ++row) {
        // Row 0 has 10 pixels and row 9 has one; row 10 is the exclusive bottom and stays empty.
        // That adds up to 55.
        const int drawn = std::max(10 - row, 0);
        expected.push_back(std::string(drawn, '#') + std::string(12 - drawn, '.'));
    }
    EXPECT_EQ(Coverage(renderer, 0, 0, 12, 12), expected);
    EXPECT_EQ(PixelAt(renderer, 0, 0), Grey(31));
    EXPECT_EQ(CountDrawn(renderer), 55);
}

// Swapping the last two vertices turns the face around. Drawn double-sided, it must match the
// front face pixel for pixel, not just in outline.
TEST_P(RasterTriangle, BackFaceIsDrawnOnlyWhenDoubleSided) {
    renderer.DrawG3(Vg(0, 0, kWhite), Vg(0, 10, kWhite), Vg(10, 0, kWhite), BlendMode::Opaque, 0);
    EXPECT_EQ(CountDrawn(renderer), 0);
    renderer.DrawG3(Vg(0, 0, kWhite), Vg(0, 10, kWhite), Vg(10, 0, kWhite), BlendMode::Opaque, 1);
    CSoftRenderer front(GetParam());
    front.DrawG3(Vg(0, 0, kWhite), Vg(10, 0, kWhite), Vg(0, 10, kWhite), BlendMode::Opaque, 0);
    EXPECT_TRUE(std::equal(renderer.Pixels(), renderer.Pixels() + renderer.PixelCount(), front.Pixels()));
}

// Three vertices on one row and three at one point both have no rows to fill, whichever way they
// face.
TEST_P(RasterTriangle, TrianglesWithoutHeightDrawNothing) {
    for (uint32_t doubleSided : {0u, 1u}) {
        renderer.DrawG3(Vg(0, 5, kWhite), Vg(30, 5, kWhite), Vg(60, 5, kWhite), BlendMode::Opaque,
                        doubleSided);
        renderer.DrawG3(Vg(3, 3, kWhite), Vg(3, 3, kWhite), Vg(3, 3, kWhite), BlendMode::Opaque, doubleSided);
    }
    EXPECT_EQ(CountDrawn(renderer), 0);
}

// An edge half a pixel per row to the right: its exact halves go down, so odd rows end a column short.
TEST_P(RasterTriangle, EdgesOnExactHalvesRoundDown) {
    renderer.DrawG3(Vg(0, 0, kWhite), Vg(10, 0, kWhite), Vg(20, 20, kWhite), BlendMode::Opaque, 0);
    for (int y = 0; y < 22; ++y) {
        // Row 5 ends at 12.5, which goes down to 12, so it has 5 empty and 7 drawn columns. Below
        // the tip, at row 21, the maximum keeps the length of the drawn part from going negative.
        const int end = std::max(10 + y / 2, y);
        EXPECT_EQ(Coverage(renderer, 0, y, 24, 1)[0],
                  std::string(y, '.') + std::string(end - y, '#') + std::string(24 - end, '.'))
            << "row " << y;
    }
}

// Top vertices tie at y 3: the first of them is the top, the next the right-hand end.
TEST_P(RasterTriangle, TiedTopVertices) {
    renderer.DrawG3(Vg(5, 3, kWhite), Vg(9, 3, kWhite), Vg(7, 8, kWhite), BlendMode::Opaque, 0);
    // The sides move 0.4 columns per row and round to the nearest column. Row 5 runs from 5.8 to
    // 8.2 and so fills columns 6 and 7; row 7 runs from 6.6 to 7.4, where both ends round to 7,
    // and is empty.
    const std::vector<std::string> expected = {".......", ".####..", ".####..", "..##...",
                                               "..##...", ".......", "......."};
    EXPECT_EQ(Coverage(renderer, 4, 2, 7, 7), expected);
}

TEST_P(RasterTriangle, OnlyTheTopFiveBitsOfEachColourByteAreDrawn) {
    // 0x87 is 135, or 16 * 8 + 7: the remainder of 7 must not lift any pixel to level 17.
    renderer.DrawG3(Vg(0, 0, 0x878787), Vg(40, 0, 0x878787), Vg(0, 40, 0x878787), BlendMode::Opaque, 0);
    for (int y = 0; y < 30; ++y) {
        // The bound leaves out the last column before the slanted edge.
        for (int x = 0; x < 40 - y - 1; ++x) {
            ASSERT_EQ(PixelAt(renderer, x, y), Grey(16)) << x << ", " << y;
        }
    }
}

// Red rises 248 / 31 x 256 = one level per row on both edges, so every pixel of row r has level r.
TEST_P(RasterTriangle, GouraudColourStepsDownTheEdges) {
    renderer.DrawG3(Vg(0, 0, 0), Vg(64, 31, 0xF80000), Vg(0, 31, 0xF80000), BlendMode::Opaque, 0);
    int checked = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 70; ++x) {
            const uint16_t p = PixelAt(renderer, x, y);
            // Row 0 has level 0 and looks undrawn, so it is skipped here.
            if (p != 0) {
                ASSERT_LT(y, 31);
                ASSERT_EQ(p, Rgb555(y, 0, 0)) << x << ", " << y;
                ++checked;
            }
        }
    }
    // The triangle covers about 960 pixels, so this fails if little or nothing was drawn and the
    // loop had nothing to check.
    EXPECT_GT(checked, 800);
}

// Row 20 runs from black at column 0 to red 31 at column 32: levels never fall along the row and the last
// pixel, one step short of edge B, is 30.
TEST_P(RasterTriangle, GouraudColourStepsAcrossARow) {
    renderer.DrawG3(Vg(0, 0, 0), Vg(32, 20, 0xF80000), Vg(0, 40, 0), BlendMode::Opaque, 0);
    EXPECT_EQ(Red(PixelAt(renderer, 0, 20)), 0);
    // Each column adds 248 / 32 = 7.75, so column 31 has 240.25, which is level 30. Column 32 is
    // the edge itself and is not drawn.
    EXPECT_EQ(Red(PixelAt(renderer, 31, 20)), 30);
    EXPECT_EQ(PixelAt(renderer, 32, 20), 0);
    for (int x = 1; x < 32; ++x) {
        EXPECT_GE(Red(PixelAt(renderer, x, 20)), Red(PixelAt(renderer, x - 1, 20))) << "column " << x;
    }
}

// Every step is truncated, so at pixel k of a row the texel column is k - 1 (k > 0): the row's last pixel
// shows the texel before edge B's.
TEST_P(RasterTriangle, TexturedTriangleSamplesTexelsInStepsTruncatedTowardZero) {
    // Index x + 9 * y names both texel coordinates. Pixel 5 of row 2, for example, must show
    // column 4 of texel row 2, index 22.
    const TextureEntry texture = MakeTexture(9, 9, [](int x, int y) { return IndexTexel(x + 9 * y); });
    renderer.DrawGT3(Vt(0, 0, kWhite, 0, 0), Vt(8, 0, kWhite, 8, 0), Vt(0, 8, kWhite, 0, 8), &texture,
                     BlendMode::Half, 0);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            // Row y has 8 - y pixels, which leaves row 8 empty.
            if (x < 8 - y) {
                EXPECT_EQ(TexelIndex(PixelAt(renderer, x, y)), std::max(x - 1, 0) + 9 * y) << x << ", " << y;
            } else {
                EXPECT_EQ(PixelAt(renderer, x, y), 0) << x << ", " << y;
            }
        }
    }
}

// A square cut along its diagonal and a fan around a centre: with additive level 1 every pixel is drawn once.
TEST_P(RasterTriangle, SharedEdgesNeitherOverlapNorLeaveGaps) {
    // The value is one level in each channel. With additive blending a gap stays 0 and a pixel
    // drawn twice becomes level 2, so both faults show.
    const uint32_t one = 0x080808;
    renderer.DrawG3(Vg(10, 10, one), Vg(50, 10, one), Vg(50, 40, one), BlendMode::Add, 0);
    renderer.DrawG3(Vg(10, 10, one), Vg(50, 40, one), Vg(10, 40, one), BlendMode::Add, 0);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 60; ++x) {
            const bool inside = x >= 10 && x < 50 && y >= 10 && y < 40;
            ASSERT_EQ(PixelAt(renderer, x, y), inside ? Grey(1) : 0) << x << ", " << y;
        }
    }

    CSoftRenderer fan(GetParam());
    // With a radius of 90 around (160, 120) the fan fits even the 320x240 buffer.
    const int cx = 160, cy = 120, corners = 7;
    const auto corner = [&](int i) {
        const double angle = 6.283185307179586 * i / corners + 0.3;
        return Vg(cx + static_cast<int>(std::lround(90 * std::cos(angle))),
                  cy + static_cast<int>(std::lround(90 * std::sin(angle))), one);
    };
    for (int i = 0; i < corners; ++i) {
        // The modulo joins the last triangle to the first corner and closes the fan.
        fan.DrawG3(Vg(cx, cy, one), corner(i), corner((i + 1) % corners), BlendMode::Add, 1);
    }
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            const uint16_t p = PixelAt(fan, x, y);
            ASSERT_TRUE(p == 0 || p == Grey(1)) << "drawn twice at " << x << ", " << y;
            // The straight sides between the corners come as near as 90 * cos(pi / 7), about 81,
            // to the centre. A circle of 75 therefore lies wholly inside the fan, and any black
            // pixel in it is a gap.
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < 75 * 75) {
                ASSERT_EQ(p, Grey(1)) << "gap at " << x << ", " << y;
            }
        }
    }
}

// Rows above the buffer are skipped with the edges stepped as if drawn: the visible rows equal those of
// the same triangle moved down by a multiple of four rows (the dither period).
TEST_P(RasterTriangle, RowsAboveTheBufferAreSkippedWithTheirEdgeSteps) {
    // Each move is at least as large as the part above the buffer, so the moved copy starts at row
    // 0 or lower. Its bottom, at most 30 + 200 = 230, stays within 240 rows.
    const struct { int top, bottom, move; } cases[] = {{-5, 5, 8}, {-200, 30, 200}, {-3, 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "top " << c.top);
        CSoftRenderer clipped(GetParam());
        CSoftRenderer moved(GetParam());
        // The middle vertex is halved before dy is added, so rounding cannot give the two
        // triangles different shapes.
        const auto draw = [&](CSoftRenderer& r, int dy) {
            r.DrawG3(Vg(3, c.top + dy, 0x1040F8), Vg(150, (c.top + c.bottom) / 2 + dy, 0xF83010),
                     Vg(20, c.bottom + dy, 0x40F880), BlendMode::Opaque, 0);
        };
        draw(clipped, 0);
        draw(moved, c.move);
        for (int y = 0; y < c.bottom; ++y) {
            ASSERT_TRUE(SameRows(clipped, y, moved, y + c.move)) << "row " << y;
        }
        // Rows below the triangle must stay empty, which would fail if skipped rows were drawn
        // lower down instead.
        for (int y = std::max(c.bottom, 0); y < H(); ++y) {
            ASSERT_EQ(Coverage(clipped, 0, y, W(), 1)[0], std::string(W(), '.')) << "row " << y;
        }
    }
}

// The left side is vertical at column 0, so that column shows the last drawn row: 239 in a 240-row
// buffer, 249 in a 480-row one.
TEST_P(RasterTriangle, DrawingStopsAtTheLastRow) {
    renderer.DrawG3(Vg(0, 230, kWhite), Vg(100, 230, kWhite), Vg(0, 250, kWhite), BlendMode::Opaque, 0);
    int lastRow = -1;
    for (int y = 0; y < H(); ++y) {
        if (PixelAt(renderer, 0, y) != 0) {
            lastRow = y;
        }
    }
    EXPECT_EQ(lastRow, std::min(H(), 250) - 1);
    EXPECT_EQ(PixelAt(renderer, 0, 230), Grey(31));
    EXPECT_EQ(PixelAt(renderer, 0, 229), 0);
}

// Columns past either side are cut without running into the neighbouring rows, and the columns that remain
// equal those of the same triangle moved fully onto the buffer.
TEST_P(RasterTriangle, ColumnsPastEitherSideAreCut) {
    renderer.DrawG3(Vg(W() - 10, 10, kWhite), Vg(W() + 30, 10, kWhite), Vg(W() - 10, 40, kWhite),
                    BlendMode::Opaque, 0);
    renderer.DrawG3(Vg(-30, 60, kWhite), Vg(10, 60, kWhite), Vg(-30, 90, kWhite), BlendMode::Opaque, 0);
    for (int y = 0; y < H(); ++y) {
        for (int x = 0; x < W(); ++x) {
            // Only the bounding box is tested on this side; a row running on past the edge would
            // show up at column 0 of the next row, outside the box.
            const bool right = y >= 10 && y < 40 && x >= W() - 10;
            // The slanted edge loses 40 columns in 30 rows. The division rounds down, so the bound
            // never falls short of the true edge.
            const bool left = y >= 60 && y < 90 && x < 10 - (y - 60) * 40 / 30;
            if (!right && !left) {
                ASSERT_EQ(PixelAt(renderer, x, y), 0) << x << ", " << y;
            }
        }
    }
    // The outermost columns must be drawn, so that cutting does not drop the whole row.
    EXPECT_EQ(PixelAt(renderer, W() - 1, 10), Grey(31));
    EXPECT_EQ(PixelAt(renderer, 0, 60), Grey(31));

    CSoftRenderer cut(GetParam());
    CSoftRenderer moved(GetParam());
    const auto draw = [](CSoftRenderer& r, int dx) {
        r.DrawG3(Vg(-20 + dx, 5, 0xF80000), Vg(60 + dx, 20, 0x00F800), Vg(-15 + dx, 70, 0x0000F8),
                 BlendMode::Opaque, 0);
    };
    draw(cut, 0);
    // A shift of 20 puts the leftmost vertex at column 0, and the copy ends at column 80, inside
    // every buffer size.
    draw(moved, 20);
    for (int y = 0; y < 80; ++y) {
        ASSERT_TRUE(SameRows(cut, y, moved, y, 20)) << "row " << y;
    }
}

TEST_P(RasterTriangle, FarOffVerticesAreClippedWithoutOverflow) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const int all = renderer.PixelCount();
    // In the second case the long edge follows x + y = -1, since the two limits add up to -1, and
    // so passes just outside pixel (0, 0). Two other cases touch the buffer without entering it:
    // one ends at row -1, the other has its rightmost vertex at column 0, which is exclusive.
    const struct {
        const char* what;
        G3Vertex p0, p1, p2;
        int drawn; // -1: only rows 100 and 101
    } cases[] = {
        {"covers the screen from 2^30", Vg(-(1 << 30), -(1 << 30), kWhite), Vg(1 << 30, -(1 << 30), kWhite),
         Vg(0, 1 << 30, kWhite), all},
        {"corners at the 32-bit limits", Vg(kMax, kMax, kWhite), Vg(kMin, kMax, kWhite),
         Vg(kMax, kMin, kWhite), all},
        {"far below and right", Vg(1 << 30, 1 << 30, kWhite), Vg((1 << 30) + 5, 1 << 30, kWhite),
         Vg(1 << 30, (1 << 30) + 5, kWhite), 0},
        {"far above", Vg(kMin, kMin, kWhite), Vg(kMax, kMin, kWhite), Vg(0, -1, kWhite), 0},
        {"far left", Vg(kMin, 0, kWhite), Vg(0, 100, kWhite), Vg(kMin, kMax, kWhite), 0},
        {"sliver across the screen", Vg(kMin, 100, kWhite), Vg(kMax, 101, kWhite), Vg(kMin, 102, kWhite), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t doubleSided : {0u, 1u}) {
            // The full-screen cases leave every pixel drawn, so each pass needs a black buffer
            // again.
            renderer.Clear(0);
            renderer.DrawG3(c.p0, c.p1, c.p2, BlendMode::Opaque, doubleSided);
            if (c.drawn >= 0) {
                EXPECT_EQ(CountDrawn(renderer), c.drawn);
            } else {
                int outside = 0;
                for (int y = 0; y < H(); ++y) {
                    for (int x = 0; x < W(); ++x) {
                        // The sliver spans rows 100 to 102 with the last one exclusive. How many
                        // pixels it fills is left open, only that there are some and none outside
                        // these rows.
                        outside += (y < 100 || y > 101) && PixelAt(renderer, x, y) != 0;
                    }
                }
                EXPECT_EQ(outside, 0);
                EXPECT_GT(CountDrawn(renderer), 0);
            }
        }
    }
    const TextureEntry texture = MakeTexture(4, 4, [](int x, int y) { return IndexTexel(x + 4 * y); });
    renderer.Clear(0);
    // These are the corners of the 32-bit limit case, now with the largest texel coordinates on a
    // 4x4 texture. Index texels are never black, so the count shows whether every pixel was
    // written.
    renderer.DrawGT3(Vt(kMax, kMax, kWhite, 65535, 65535), Vt(kMin, kMax, kWhite, 0, 65535),
                     Vt(kMax, kMin, kWhite, 65535, 0), &texture, BlendMode::Half, 0);
    EXPECT_EQ(CountDrawn(renderer), all);
}

TEST_P(RasterTriangle, G3SubtractDrawsLikeOpaque) {
    CSoftRenderer opaque(GetParam());
    // On a grey background a true subtraction would differ from a plain overwrite. Without a
    // texture, Subtract must simply replace the pixel.
    renderer.Clear(Grey(7));
    opaque.Clear(Grey(7));
    renderer.DrawG3(Vg(5, 5, 0x3080F0), Vg(90, 30, 0xF01020), Vg(10, 80, 0x10F010), BlendMode::Subtract, 0);
    opaque.DrawG3(Vg(5, 5, 0x3080F0), Vg(90, 30, 0xF01020), Vg(10, 80, 0x10F010), BlendMode::Opaque, 0);
    EXPECT_TRUE(std::equal(renderer.Pixels(), renderer.Pixels() + renderer.PixelCount(), opaque.Pixels()));
}

// Mode 0 over a texture of semi-transparent texels only averages every pixel, black semi texels included.
TEST_P(RasterTriangle, HalfBlendOverSemiTexelsAveragesEveryPixel) {
    // 0x8000 is black with the semi-transparent bit set. It is not zero, so MakeTexture marks it
    // as semi and not as clear.
    const TextureEntry texture = MakeTexture(8, 8, [](int, int) { return uint16_t{0x8000}; });
    renderer.Clear(Grey(20));
    renderer.DrawGT3(Vt(0, 0, kWhite), Vt(60, 0, kWhite, 7, 0), Vt(0, 60, kWhite, 0, 7), &texture,
                     BlendMode::Half, 0);
    // Grey 20 averaged with black gives 10. Column 60 is the exclusive right edge and keeps the
    // background.
    EXPECT_EQ(PixelAt(renderer, 0, 0), Grey(10));
    EXPECT_EQ(PixelAt(renderer, 58, 0), Grey(10));
    EXPECT_EQ(PixelAt(renderer, 0, 59), Grey(10));
    EXPECT_EQ(PixelAt(renderer, 60, 0), Grey(20));
}

INSTANTIATE_TEST_SUITE_P(Sizes, RasterTriangle, ::testing::ValuesIn(kAllSizes),
                         [](const auto& info) { return "Size" + SizeName(info.param); });

} // namespace
