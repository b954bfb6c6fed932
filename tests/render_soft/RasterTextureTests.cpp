/*
 * Checks the texture table's bounds and what textured primitives do with textures that are
 * missing, inconsistent or smaller than their texel coordinates. Lookups in the table give either
 * an empty row or null, and the second test passes both kinds on to the triangle and sprite calls.
 * The last test samples far outside a tiny texture and decodes the pixels to see which texel was
 * read.
 */
#include "RasterFixture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace rastertest;

namespace {

TEST(RasterTextureTable, HasOneThousandAndTwentyFourEmptyRows) {
    const TextureTable table;
    for (uint32_t id = 0; id < kTextureTableSize; ++id) {
        const TextureEntry* row = table.Find(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_EQ(row->width, 0);
        EXPECT_EQ(row->height, 0);
        EXPECT_TRUE(row->texels.empty());
        EXPECT_EQ(row->hasOpaque + row->hasClear + row->hasSemi, 0);
        EXPECT_FALSE(row->HasTexels());
    }
    // 1024 is the first id past the end; the largest 32-bit id must give null too.
    for (uint32_t id : {1024u, 1025u, 0xFFFFu, std::numeric_limits<uint32_t>::max()}) {
        EXPECT_EQ(table.Find(id), nullptr) << id;
    }
}

// Textured primitives whose texture is missing, never uploaded or inconsistent with its size draw nothing.
TEST(RasterTextureTable, PrimitivesWithoutUsableTexelsDrawNothing) {
    TextureTable table;
    TextureEntry shortRow = MakeTexture(4, 4, [](int, int) { return Rgb555(9, 9, 9); });
    shortRow.texels.pop_back();
    TextureEntry negative = MakeTexture(4, 4, [](int, int) { return Rgb555(9, 9, 9); });
    // -4 times -4 is 16, exactly the number of texels, so comparing the product with the texel
    // count would not reject this entry.
    negative.width = -4;
    negative.height = -4;
    const struct {
        const char* what;
        const TextureEntry* texture;
    } cases[] = {
        {"id past the table", table.Find(1024)},
        {"never uploaded", table.Find(7)},
        {"fewer texels than its size", &shortRow},
        {"negative size", &negative},
    };
    for (SoftFrameSize size : kAllSizes) {
        CSoftRenderer renderer(size);
        for (const auto& c : cases) {
            for (BlendMode mode : {BlendMode::Half, BlendMode::Add, BlendMode::Subtract, BlendMode::Opaque,
                                   static_cast<BlendMode>(9)}) {
                // Both faces are drawn here, so an empty buffer cannot be due to the triangle
                // facing away.
                renderer.DrawGT3(Vt(0, 0, kWhite), Vt(50, 0, kWhite, 3, 0), Vt(0, 50, kWhite, 0, 3),
                                 c.texture, mode, 1);
            }
            renderer.DrawSpriteRect(Vt(0, 0, kWhite), Vt(50, 0, kWhite, 3, 0), Vt(0, 50, kWhite, 0, 3),
                                    Vt(50, 50, kWhite, 3, 3), c.texture);
            EXPECT_EQ(CountDrawn(renderer), 0) << c.what << " at " << SizeName(size);
        }
    }
}

// Texel coordinates past the texture's size read its last column and row.
TEST(RasterTextureTable, CoordinatesPastTheTextureReadItsEdge) {
    CSoftRenderer renderer(SoftFrameSize::Size640x480);
    const TextureEntry texture = MakeTexture(2, 3, [](int x, int y) { return IndexTexel(x + 2 * y); });
    renderer.DrawGT3(Vt(0, 0, kWhite, 0, 0), Vt(100, 0, kWhite, 511, 0), Vt(0, 100, kWhite, 0, 511), &texture,
                     BlendMode::Half, 0);
    // At x 98 u is about 500 and is held at column 1, giving index 1. At y 99 v is held at row 2,
    // giving 0 + 2 * 2 = 4, and in the middle both are held, giving 5.
    EXPECT_EQ(TexelIndex(PixelAt(renderer, 98, 0)), 1);
    EXPECT_EQ(TexelIndex(PixelAt(renderer, 0, 99)), 4);
    EXPECT_EQ(TexelIndex(PixelAt(renderer, 40, 40)), 5);
}

} // namespace
