/*
 * Checks how 32-bit source texels become 16-bit rows in the frame's texture table, and which
 * uploads are turned away. Each test builds its own FrameFixture, calls Init before uploading, and
 * reads the converted texels, size and flags back through Row. The last test sends its texel
 * through a CTextureReceiver instead of straight to the frame, so the path from chunk to table is
 * covered too.
 */
#include "core/stream/ArchiveFormat.h"
#include "core/stream/TextureReceiver.h"
#include "core/stream/TextureUpload.h"
#include "platform/TraceSink.h"
#include "tests/render_soft/FrameFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using frametest::FrameFixture;
using frametest::SourceTexel;

// Dereferences the lookup, so the id must be one for which Find returns a row; the refusal test
// calls Find itself for id 1024, where the result is null.
const TextureEntry& Row(FrameFixture& f, uint32_t id) {
    return *f.frame->GetTextureTable().Find(id);
}

TEST(Texture, TexelsAreConvertedByTheirAlpha) {
    // The alphas sit on both sides of two thresholds: 84 is clear, 85 and 169 are semi, 170 is
    // opaque. Colours drop to five bits, so (7, 8, 255) gives 0, 1, 31, or 0x003F. Opaque black
    // becomes 0x0001 because 0x0000 stands for clear.
    const struct {
        const char* name;
        uint32_t source;
        uint16_t texel;
        int32_t opaque, clear, semi;
    } cases[] = {
        {"opaque black is not clear", SourceTexel(0, 0, 0, 170), 0x0001, 1, 0, 0},
        {"opaque colour", SourceTexel(7, 8, 255, 255), 0x003F, 1, 0, 0},
        {"semi white", SourceTexel(255, 255, 255, 169), 0xFFFF, 0, 0, 1},
        {"semi black", SourceTexel(0, 0, 0, 85), 0x8000, 0, 0, 1},
        {"clear", SourceTexel(255, 128, 9, 84), 0x0000, 0, 1, 0},
    };
    for (const auto& c : cases) {
        FrameFixture f;
        ASSERT_EQ(f.Init(), 1);
        f.UploadFilled(7, 2, 1, c.source);
        const TextureEntry& row = Row(f, 7);
        EXPECT_EQ(row.width, 2) << c.name;
        EXPECT_EQ(row.height, 1) << c.name;
        EXPECT_EQ(row.texels, (std::vector<uint16_t>{c.texel, c.texel})) << c.name;
        EXPECT_EQ(row.hasOpaque, c.opaque) << c.name;
        EXPECT_EQ(row.hasClear, c.clear) << c.name;
        EXPECT_EQ(row.hasSemi, c.semi) << c.name;
    }
}

TEST(Texture, TheGammaTablesApplyToRedGreenAndBlue) {
    FrameFixture f;
    // Red table: 255 - i; green: i / 2; blue: 248 for every entry.
    std::string file;
    for (int table = 0; table < 3; ++table) {
        // Each table is 12 bytes followed by 256 entries, so 268 bytes a table and 804 in the
        // file.
        file.append(12, '\0');
        for (int i = 0; i < 256; ++i) {
            const int value = table == 0 ? 255 - i : table == 1 ? i / 2 : 248;
            file.push_back(static_cast<char>(value));
        }
    }
    f.folder.Write("GammaSettings.bin", file);
    ASSERT_EQ(f.Init(), 1);
    // Unmapped, this texel would give red 1, green 8 and blue 0, so a skipped table shows.
    f.UploadFilled(1, 1, 1, SourceTexel(8, 64, 0, 255));
    // red 247 >> 3 = 30, green 32 >> 3 = 4, blue 248 >> 3 = 31
    EXPECT_EQ(Row(f, 1).texels.at(0), (30 << 10) | (4 << 5) | 31);
}

TEST(Texture, MixedTexelsSetEveryFlagInOrder) {
    FrameFixture f;
    ASSERT_EQ(f.Init(), 1);
    const uint32_t texels[3] = {SourceTexel(255, 0, 0, 255), SourceTexel(0, 0, 0, 0),
                                SourceTexel(0, 255, 0, 100)};
    f.frame->UploadTexture(2, 3, 1, 32, reinterpret_cast<const uint8_t*>(texels), 1);
    const TextureEntry& row = Row(f, 2);
    EXPECT_EQ(row.texels, (std::vector<uint16_t>{0x7C00, 0x0000, 0x83E0}));
    EXPECT_EQ(row.hasOpaque + row.hasClear + row.hasSemi, 3);
}

TEST(Texture, ASecondUploadReplacesTheRow) {
    FrameFixture f;
    ASSERT_EQ(f.Init(), 1);
    f.UploadFilled(5, 4, 4, SourceTexel(0, 0, 0, 0));
    // Sixteen clear texels give way to two opaque ones, so size, texels and flags must all come
    // from the new upload alone.
    f.UploadFilled(5, 1, 2, SourceTexel(255, 255, 255, 255));
    const TextureEntry& row = Row(f, 5);
    EXPECT_EQ(row.width, 1);
    EXPECT_EQ(row.height, 2);
    EXPECT_EQ(row.texels, (std::vector<uint16_t>{0x7FFF, 0x7FFF}));
    EXPECT_EQ(row.hasOpaque, 1);
    EXPECT_EQ(row.hasClear, 0);

    // A zero width needs no bytes, so null is accepted here and leaves an empty row that still
    // records height 3.
    f.frame->UploadTexture(5, 0, 3, 32, nullptr, 1);
    EXPECT_EQ(Row(f, 5).width, 0);
    EXPECT_EQ(Row(f, 5).height, 3);
    EXPECT_TRUE(Row(f, 5).texels.empty());
    EXPECT_EQ(Row(f, 5).hasOpaque, 0);
}

TEST(Texture, UploadsTheTableCannotHoldAreRefused) {
    FrameFixture f;
    ASSERT_EQ(f.Init(), 1);
    f.UploadFilled(9, 1, 1, SourceTexel(255, 0, 0, 255));
    const uint32_t texel = SourceTexel(0, 255, 0, 255);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&texel);
    platform::TraceCapture trace;
    f.frame->UploadTexture(1024, 1, 1, 32, bytes, 1);
    f.frame->UploadTexture(UINT32_MAX, 1, 1, 32, bytes, 1);
    f.frame->UploadTexture(9, 1, 1, 16, bytes, 1);
    f.frame->UploadTexture(9, 1, 1, 32, nullptr, 1);
    // The pointer covers a single texel, so this width has to be refused before any texel is read.
    f.frame->UploadTexture(9, 0x10000, 1, 32, bytes, 1);
    EXPECT_EQ(Row(f, 9).texels, (std::vector<uint16_t>{0x7C00}));
    EXPECT_EQ(f.frame->GetTextureTable().Find(1024), nullptr);
    EXPECT_NE(trace.Text().find("texture 1024 (1x1, 32 bits) refused"), std::string::npos);
}

TEST(Texture, AReceivedTextureChunkReachesTheTable) {
    FrameFixture f;
    ASSERT_EQ(f.Init(), 1);
    SetTextureUpload(GetRenderFrame());
    CTextureReceiver receiver;
    const ChunkBuffer header = receiver.BeginChunk();
    const uint32_t payload = 4;
    const uint32_t id = 1023;
    const uint16_t size[2] = {1, 1};
    std::memcpy(header.data + kChunkPayloadSizeOffset, &payload, 4);
    // The id is at byte 16, then width and height as two 16-bit values at byte 20. 1023 is the
    // last id before the refused 1024.
    std::memcpy(header.data + 16, &id, 4);
    std::memcpy(header.data + 20, size, 4);
    const ChunkBuffer texels = receiver.GetPayloadBuffer();
    ASSERT_NE(texels.data, nullptr);
    const uint32_t texel = SourceTexel(0, 0, 255, 255);
    std::memcpy(texels.data, &texel, 4);
    receiver.EndChunk();
    receiver.Update();
    // Cleared before the fixture goes out of scope, so that no pointer to its frame is left
    // behind.
    SetTextureUpload(nullptr);
    EXPECT_EQ(Row(f, 1023).texels, (std::vector<uint16_t>{0x001F}));
}

} // namespace
