/*
 * Checks the byte layout of scope images and of the records inside them. RecordBuilder appends
 * little-endian fields and fills in offsets later; ScopeImageBuilder gathers such records behind a
 * common header, an optional scene or segment header and a resource table. The tests follow the
 * stored offsets from header to table to entries to records, as a reader would. Descriptor and
 * data block records are checked alone, with offsets counted from the record's start.
 */
#include "foundation/util/ByteView.h"
#include "tools/archive/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using archive::Bytes;
using archive::RecordBuilder;
using archive::ScopeImageBuilder;

ByteView View(const Bytes& bytes) {
    return ByteView(bytes.data(), bytes.size());
}

// Fields are packed without alignment, so the U16 sits at byte 1. The offset field lands at 17 and
// the reference at 21, which ends at 25; Align(8) then pads to 32.
TEST(RecordBuilder, AppendsLittleEndianFieldsAndSelfRelativeOffsets) {
    RecordBuilder record;
    record.U8(0x11).U16(0x2233).I16(-2).U32(0x44556677).I32(-3).F32(1.5f);
    const size_t field = record.OffsetField();
    record.Ref({5, 1}).Align(8);
    record.PointHere(field).CString("ab").Text("cd").Zeros(2);
    const Bytes& bytes = record.GetBytes();
    const ByteView view = View(bytes);
    EXPECT_EQ(view.U8(0), 0x11);
    EXPECT_EQ(view.U16(1), 0x2233);
    EXPECT_EQ(view.I16(3), -2);
    EXPECT_EQ(view.U32(5), 0x44556677u);
    EXPECT_EQ(view.I32(9), -3);
    EXPECT_EQ(view.F32(13), 1.5f);
    // PointHere stored the position in the record, 32, and not the distance of 15 bytes from the
    // field.
    EXPECT_EQ(view.U32(17), 32u);
    EXPECT_EQ(view.U32(21), 0x00010005u);
    // The seven bytes are "ab" with its terminator, "cd" without one, and two zeros.
    EXPECT_EQ(record.GetSize(), 32u + 7);
    // The explicit length keeps the text after the embedded zero in the comparison.
    EXPECT_EQ(std::string(bytes.begin() + 32, bytes.begin() + 37), std::string("ab\0cd", 5));
    // The record is 39 bytes long, so a word at 36 would end one byte past it; setting a field
    // does not grow the record.
    EXPECT_THROW(record.SetU32(record.GetSize() - 3, 1), std::invalid_argument);
    EXPECT_THROW(record.Align(0), std::invalid_argument);
}

// The index fills the low 16 bits and the levels the 8 above them; the top byte stays zero.
TEST(Reference, EncodesIndexAndLevels) {
    EXPECT_EQ((archive::Reference{5, 0}.Encode()), 5u);
    EXPECT_EQ((archive::Reference{0xFFFF, 0xFF}.Encode()), 0x00FFFFFFu);
}

// The header takes 16 bytes and the table 12, with the count at 4 and the offset of the entries at
// 8. Entries are 12 bytes apart and hold the record's offset from the start of the image and then
// its type. AddRecord returns the entry's index.
TEST(ScopeImageBuilder, WritesTheCommonHeaderTheTableAndAlignedRecords) {
    ScopeImageBuilder builder(0x12);
    EXPECT_EQ(builder.AddRecord(4001, RecordBuilder().U8(7)), 0);
    EXPECT_EQ(builder.AddRecord(-5, RecordBuilder().U32(0xCAFEF00D)), 1);
    const Bytes image = builder.Build();
    const ByteView view = View(image);

    EXPECT_EQ(view.U16(10), 0x12u);
    const uint32_t table = view.U32(12);
    EXPECT_EQ(table, 16u);
    EXPECT_EQ(view.I32(table + 4), 2);
    const uint32_t entries = view.U32(table + 8);
    EXPECT_EQ(entries, table + 12);
    EXPECT_EQ(view.I16(entries + 4), 4001);
    EXPECT_EQ(view.U8(entries + 6), 0u);
    EXPECT_EQ(view.I16(entries + 12 + 4), -5);
    const uint32_t first = view.U32(entries);
    const uint32_t second = view.U32(entries + 12);
    EXPECT_EQ(first % 4, 0u);
    // The first record is a single byte, so this holds only if padding is put between the records.
    EXPECT_EQ(second % 4, 0u);
    EXPECT_EQ(view.U8(first), 7u);
    EXPECT_EQ(view.U32(second), 0xCAFEF00Du);
    EXPECT_EQ(image.size() % 4, 0u);
    // The chunk size adds the 16-byte chunk header to the image.
    EXPECT_EQ(ScopeImageBuilder::ChunkSizeOf(image), image.size() + 16);
}

TEST(ScopeImageBuilder, WritesSceneAndSegmentHeaders) {
    ScopeImageBuilder scene(3);
    scene.SetSceneHeader({2.5f, 0x8000, 77, {{0x10000, 400}, {0x20000, 600}}});
    const Bytes sceneImage = scene.Build();
    const ByteView view = View(sceneImage);
    EXPECT_EQ(view.F32(16), 2.5f);
    EXPECT_EQ(view.U32(20), 0x8000u);
    EXPECT_EQ(view.U32(24), 77u);
    EXPECT_EQ(view.I32(28), 2);
    // The sizes come first although each segment is given as id and size. They have 32 fixed
    // slots, and unused ones are zero, so the ids begin at 32 + 32 x 4 = 160 and the table follows
    // the two ids at 168.
    EXPECT_EQ(view.U32(32), 400u);
    EXPECT_EQ(view.U32(36), 600u);
    EXPECT_EQ(view.U32(40), 0u);
    EXPECT_EQ(view.U32(160), 0x10000u);
    EXPECT_EQ(view.U32(164), 0x20000u);
    EXPECT_EQ(view.U32(12), 168u);
    EXPECT_EQ(view.I32(168 + 4), 0);

    ScopeImageBuilder segment(4);
    segment.SetSegmentHeader({0x111, 0x222}).OmitResourceTable();
    const Bytes segmentImage = segment.Build();
    EXPECT_EQ(View(segmentImage).U32(12), 0u);
    // The two values are stored in the reverse of the order they are given in.
    EXPECT_EQ(View(segmentImage).U32(16), 0x222u);
    EXPECT_EQ(View(segmentImage).U32(20), 0x111u);
    EXPECT_EQ(segmentImage.size(), 24u);
}

// Slot 31 holds 100 + 31 = 131. A 33rd size would fall on byte 160, where the ids start, so it is
// left out, while the count and the id list still cover all 33 segments.
TEST(ScopeImageBuilder, SceneHeaderHoldsThirtyTwoChunkSizesButEveryId) {
    archive::SceneHeader header;
    for (uint32_t i = 0; i < 33; ++i) {
        header.segments.push_back({0x1000 * (i + 1), 100 + i});
    }
    const Bytes image = ScopeImageBuilder(1).SetSceneHeader(header).Build();
    const ByteView view = View(image);
    EXPECT_EQ(view.I32(28), 33);
    EXPECT_EQ(view.U32(32 + 31 * 4), 131u);
    EXPECT_EQ(view.U32(160), 0x1000u);
    EXPECT_EQ(view.U32(160 + 32 * 4), 0x21000u);
}

TEST(ScopeRecords, DescriptorAndDataBlockLayouts) {
    const Bytes descriptor = archive::ScopeDescriptorRecord(-1, 2, "Level1.cd", 0x30000).GetBytes();
    const ByteView d = View(descriptor);
    EXPECT_EQ(d.I16(4), -1);
    EXPECT_EQ(d.I16(6), 2);
    EXPECT_EQ(d.U32(16), 0x30000u);
    EXPECT_EQ(d.U32(20), 0u);
    const uint32_t name = d.U32(12);
    // The name follows the 24-byte fixed part. With its terminator it ends at byte 34, and the
    // record is padded to a multiple of 4.
    EXPECT_EQ(name, 24u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(descriptor.data() + name)), "Level1.cd");
    EXPECT_EQ(descriptor.size() % 4, 0u);

    const Bytes data{9, 8, 7};
    const Bytes block = archive::ScopeDataBlockRecord(0xABCD, -3, data).GetBytes();
    const ByteView b = View(block);
    EXPECT_EQ(b.U32(0), 0xABCDu);
    EXPECT_EQ(b.I16(4), -3);
    // The data starts right behind the 12-byte fixed part, and this field holds its offset.
    EXPECT_EQ(b.U32(8), 12u);
    EXPECT_EQ(Bytes(block.begin() + 12, block.begin() + 15), data);
}

} // namespace
