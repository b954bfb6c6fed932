/*
 * Parses scope, scene and segment images held in memory and checks the fields read from them and
 * the refusal of images whose tables do not fit. Well-formed images mostly come from
 * ScopeImageBuilder; several broken ones are patched or cut by hand at fixed byte offsets. A
 * header object is given a view of the bytes, then Load must succeed before its getters are
 * compared with the values put in. On refusal Load returns false, and the table tests also want an
 * error text. No scope manager, stream or file takes part.
 */
#include "core/scope/ScopeBase.h"
#include "core/stream/ArchiveFormat.h"
#include "tools/archive/ScopeImageBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using archive::Bytes;

// Does no bounds check: at + 4 must not exceed the image size. The copy needs no alignment and
// uses the machine's byte order.
void Put32(Bytes& image, size_t at, uint32_t value) {
    std::memcpy(image.data() + at, &value, 4);
}

archive::RecordBuilder Word(uint32_t value) {
    archive::RecordBuilder record;
    record.U32(value);
    return record;
}

Bytes SceneImage(std::vector<archive::SceneSegment> segments, uint32_t bufferSize = 0) {
    archive::ScopeImageBuilder builder(0x22);
    builder.SetSceneHeader({1.5f, bufferSize, 0xABCD, std::move(segments)});
    builder.AddRecord(10000, Word(7));
    return builder.Build();
}

TEST(ScopeHeader, ReadsTheScopeIdAndBuildsTheResourceTable) {
    archive::ScopeImageBuilder builder(0x1234);
    builder.AddRecord(10000, Word(5));
    builder.AddRecord(10001, Word(6));
    const Bytes image = builder.Build();

    CScopeBase header(ByteView(image.data(), image.size()), nullptr);
    std::string error;
    ASSERT_TRUE(header.Load(error)) << error;
    EXPECT_EQ(header.GetScopeId(), 0x1234);
    ASSERT_NE(header.GetResourceList(), nullptr);
    EXPECT_EQ(header.GetResourceList()->GetCount(), 2u);
    EXPECT_EQ(header.GetResource(1)->typeCode, 10001);
    EXPECT_EQ(header.GetResource(1)->record.U32(0), 6u);
    EXPECT_EQ(header.GetResource(2), nullptr);
}

TEST(ScopeHeader, RecordOffsetsCountFromTheImageStart) {
    Bytes image(0x100, 0);
    Put32(image, 12, 0x40);         // resource table at 0x40
    Put32(image, 0x40 + 4, 1);      // one entry
    Put32(image, 0x40 + 8, 0x4C);   // entries right after the table
    Put32(image, 0x4C, 0x80);       // the entry's record at 0x80
    Put32(image, 0x80, 0xFEEDF00D); // the record

    CScopeBase header(ByteView(image.data(), image.size()), nullptr);
    std::string error;
    ASSERT_TRUE(header.Load(error)) << error;
    // The record is a view into the image, not a copy, so the image must outlive the header. An
    // offset counted from the table would end at 0x40 + 0x80 = 0xC0, where the bytes are zero.
    EXPECT_EQ(header.GetResource(0)->record.data(), image.data() + 0x80);
    EXPECT_EQ(header.GetResource(0)->record.U32(0), 0xFEEDF00Du);
}

TEST(ScopeHeader, AnImageWithoutResourceTableHasNoRecords) {
    archive::ScopeImageBuilder builder(3);
    builder.OmitResourceTable().AddRecord(10000, Word(1));
    const Bytes image = builder.Build();

    CScopeBase header(ByteView(image.data(), image.size()), nullptr);
    std::string error;
    // A missing table is no load error; lookups then give null.
    ASSERT_TRUE(header.Load(error)) << error;
    EXPECT_EQ(header.GetResourceList(), nullptr);
    EXPECT_EQ(header.GetResource(0), nullptr);
}

TEST(ScopeHeader, RefusesImagesItsHeaderOrTableDoesNotFit) {
    Bytes shortImage(12, 0);
    Bytes tableOutside(64, 0);
    // A table at 60 has its count at 64, just past the 64-byte image.
    Put32(tableOutside, 12, 60);
    Bytes entriesOutside(64, 0);
    // This table itself fits at 16, but its 1000 entries starting at 16 cannot lie within 64
    // bytes.
    Put32(entriesOutside, 12, 16);
    Put32(entriesOutside, 20, 1000);
    Put32(entriesOutside, 24, 16);

    for (const Bytes* image : {&shortImage, &tableOutside, &entriesOutside}) {
        CScopeBase header(ByteView(image->data(), image->size()), nullptr);
        std::string error;
        EXPECT_FALSE(header.Load(error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(header.GetResource(0), nullptr);
    }
}

TEST(SceneHeader, GivesItsFieldsAndSegmentTables) {
    // Sizes include the 16-byte chunk header, so 16 + 800 reads back as a payload of 800. Segments
    // 0 and 2 share an offset, which makes FindSegment choose between two matches.
    const Bytes image = SceneImage({{0x8000, 16 + 400}, {0x9000, 16 + 800}, {0x8000, 16 + 40}}, 1200);
    CSceneScope scene(ByteView(image.data(), image.size()), nullptr);
    std::string error;
    ASSERT_TRUE(scene.Load(error)) << error;

    EXPECT_EQ(scene.GetScopeId(), 0x22);
    EXPECT_EQ(scene.GetSceneValue(), 1.5f);
    EXPECT_EQ(scene.GetSceneWord(), 0xABCDu);
    EXPECT_EQ(scene.GetSegmentBufferSize(), 1200u);
    EXPECT_EQ(scene.GetKindCode(), 2);
    EXPECT_EQ(scene.GetSegmentCount(), 3);
    EXPECT_EQ(scene.GetSegmentPayloadSize(1), 800u);
    EXPECT_EQ(scene.GetSegmentId(1), 0x9000u);
    EXPECT_EQ(scene.GetSegmentId(3), 0u) << "past the id table";
    EXPECT_EQ(scene.FindSegment(0x8000), 2) << "the last match wins";
    EXPECT_EQ(scene.FindSegment(0x7000), -1);
    ASSERT_NE(scene.GetResourceList(), nullptr);
    EXPECT_EQ(scene.GetResourceList()->GetCount(), 1u);
}

TEST(SceneHeader, RefusesTablesThatDoNotFitTheImage) {
    struct Case {
        const char* name;
        Bytes image;
    };
    std::vector<archive::SceneSegment> many(33, {0x8000, 100});
    Bytes negative = SceneImage({{0x8000, 100}});
    // All bits set in the count word read as -1 when signed.
    Put32(negative, 28, 0xFFFFFFFF);
    Bytes idsOutside = SceneImage({{0x8000, 100}});
    idsOutside.resize(160 + 2);
    // The table word is cleared because the resource table may lie beyond the cut; the refusal
    // should come from the segment ids.
    Put32(idsOutside, 12, 0);
    Bytes shortScene(100, 0);
    const Case cases[] = {
        {"33 segments", SceneImage(many)},
        {"negative segment count", negative},
        {"segment ids past the image", idsOutside},
        {"image shorter than the scene header", shortScene},
        {"chunk size below the chunk header", SceneImage({{0x8000, 100}, {0x9000, 12}})},
        {"payload past the largest chunk",
         SceneImage({{0x8000, kChunkHeaderSize + kMaxChunkPayloadSize + 4}})},
    };
    for (const Case& c : cases) {
        CSceneScope scene(ByteView(c.image.data(), c.image.size()), nullptr);
        std::string error;
        EXPECT_FALSE(scene.Load(error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(SegmentHeader, GivesItsInfoWords) {
    archive::ScopeImageBuilder builder(9);
    builder.SetSegmentHeader({0x11111111, 0x22222222});
    const Bytes image = builder.Build();
    CSegmentScope segment(ByteView(image.data(), image.size()), nullptr);
    std::string error;
    ASSERT_TRUE(segment.Load(error)) << error;
    EXPECT_EQ(segment.GetInfo1(), 0x11111111u) << "the word at 20";
    EXPECT_EQ(segment.GetInfo2(), 0x22222222u) << "the word at 16";

    // Twenty bytes hold the word at 16 but end before the one at 20.
    const Bytes shortImage(20, 0);
    CSegmentScope truncated(ByteView(shortImage.data(), shortImage.size()), nullptr);
    EXPECT_FALSE(truncated.Load(error));
}

} // namespace
