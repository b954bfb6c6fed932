/*
 * Checks CKNBinaryBufferData, the growing byte store, and CKNBinaryBuffer, the handle that reads
 * and writes typed values in it. Writes append at the end, while reads move a position that
 * belongs to the handle, so several handles can share one store and read it independently. A read
 * past the end throws and leaves the position alone, whereas a refused write or a failed file
 * operation returns false. Bytes that belong to the caller can be wrapped without a copy and are
 * then read-only.
 */
#include "foundation/util/BinaryBuffer.h"
#include "foundation/util/ConfigValue.h"
#include "foundation/util/Exception.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

CKNBinaryBuffer BufferOf(const std::string& content) {
    // The last argument is false so that the buffer has bytes of its own: callers pass temporary
    // strings that are gone by the time it is read.
    return CKNBinaryBuffer(reinterpret_cast<const std::uint8_t*>(content.data()),
                           static_cast<std::uint32_t>(content.size()), false);
}

std::string ContentOf(const CKNBinaryBuffer& buffer) {
    // The length is passed along, so zero bytes inside the content are kept.
    return std::string(reinterpret_cast<const char*>(buffer.GetBytes()), buffer.GetSize());
}

using testing_support::TempFile;

} // namespace

TEST(BinaryBufferDataTest, GrowthSteps) {
    struct Step {
        std::uint32_t append;
        std::uint32_t capacity;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Storage grows as soon as the new size reaches the capacity, by 1024 or by the appended size
    // if that is larger. With 1 + 1023 bytes the size equals the capacity of 1024 and it grows to
    // 2048; with 1 + 1022 there is still one byte to spare. Appending nothing allocates nothing.
    const Case cases[] = {
        {"one byte, then 1023 reaching the capacity", {{1, 1024}, {1023, 2048}}},
        {"one byte, then 1022 below the capacity", {{1, 1024}, {1022, 1024}}},
        {"5000 at once grows by 5000", {{5000, 5000}}},
        {"nothing appended", {{0, 0}}},
    };
    for (const Case& c : cases) {
        CKNBinaryBufferData data;
        std::uint32_t size = 0;
        for (const Step& step : c.steps) {
            const std::vector<std::uint8_t> bytes(step.append, 7);
            data.Append(bytes.data(), step.append);
            size += step.append;
            EXPECT_EQ(data.GetCapacity(), step.capacity) << c.name;
            EXPECT_EQ(data.GetSize(), size) << c.name;
        }
    }
    CKNBinaryBufferData sized(10);
    EXPECT_EQ(sized.GetSize(), 10u);
    // A starting size gets 1024 spare bytes on top: 10 + 1024.
    EXPECT_EQ(sized.GetCapacity(), 1034u);
}

TEST(BinaryBufferDataTest, GrowthKeepsContentAndRefusesPassingThirtyTwoBits) {
    CKNBinaryBufferData data;
    // Single appends to 3000 bytes make the storage grow again after content is in it, at 1024 and
    // at 2048 bytes. The values repeat every 256, which shows up bytes that were lost or moved.
    for (int i = 0; i < 3000; ++i) {
        const auto byte = static_cast<std::uint8_t>(i);
        data.Append(&byte, 1);
    }
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(data.GetBytes()[i], static_cast<std::uint8_t>(i));
    }
    // The added capacity would not fit in 32 bits. The exception must leave the existing content
    // as it was.
    EXPECT_THROW(data.Reserve(0xFFFFFFFFu), std::length_error);
    EXPECT_EQ(data.GetSize(), 3000u);
    // The size itself fits in 32 bits, but not together with the 1024 spare bytes.
    EXPECT_THROW(CKNBinaryBufferData(0xFFFFFFFFu - 100), std::length_error);
}

TEST(BinaryBufferDataTest, GetDataChecksTheRange) {
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    CKNBinaryBufferData data(bytes, 4, true);
    std::uint8_t out[4] = {};
    // The arguments are offset and count, so this copies 2, 3 and 4.
    data.GetData(out, 1, 3);
    EXPECT_EQ(out[2], 4);
    // An offset right at the end is allowed as long as nothing is asked for.
    data.GetData(out, 4, 0);
    try {
        // 2 + 3 is one more than the four bytes present.
        data.GetData(out, 2, 3);
        FAIL() << "no exception";
    } catch (const CKNException& e) {
        EXPECT_STREQ(e.GetMessage(), "CKNBinaryBufferData::GetData() : Requested size exceeds content");
    }
    EXPECT_THROW(data.GetData(out, 0xFFFFFFFFu, 2), CKNException); // offset + n wraps in 32 bits
}

TEST(BinaryBufferTest, WritesLittleEndianAndReadsBack) {
    CKNBinaryBuffer buffer;
    ASSERT_TRUE(buffer.WriteU8(0x12));
    ASSERT_TRUE(buffer.WriteU16(0x3456));
    ASSERT_TRUE(buffer.WriteU32(0x789ABCDE));
    ASSERT_TRUE(buffer.WriteI32(-2));
    ASSERT_TRUE(buffer.WriteFloat(1.5f));
    ASSERT_TRUE(buffer.WriteU64(0x0102030405060708ull));
    ASSERT_TRUE(buffer.WriteString("hi"));
    // The string adds 3 bytes for two letters because its terminating zero is written too.
    EXPECT_EQ(buffer.GetSize(), 1u + 2 + 4 + 4 + 4 + 8 + 3);
    // The length 7 covers the first three values: one byte, then two and four bytes with the
    // lowest first.
    EXPECT_EQ(ContentOf(buffer).substr(0, 7), std::string("\x12\x56\x34\xDE\xBC\x9A\x78", 7));

    // Each peek is followed by a read of the same value, which shows that peeking does not move
    // the position.
    EXPECT_EQ(buffer.PeekU8(), 0x12);
    EXPECT_EQ(buffer.ReadU8(), 0x12);
    EXPECT_EQ(buffer.PeekU16(), 0x3456);
    EXPECT_EQ(buffer.ReadU16(), 0x3456);
    EXPECT_EQ(buffer.PeekU32(), 0x789ABCDEu);
    EXPECT_EQ(buffer.ReadU32(), 0x789ABCDEu);
    EXPECT_EQ(buffer.PeekI32(), -2);
    EXPECT_EQ(buffer.ReadI32(), -2);
    EXPECT_EQ(buffer.PeekFloat(), 1.5f);
    EXPECT_EQ(buffer.ReadFloat(), 1.5f);
    EXPECT_EQ(buffer.ReadU64(), 0x0102030405060708ull);
    std::string text;
    buffer.ReadString(text);
    EXPECT_EQ(text, "hi");
    EXPECT_EQ(buffer.GetRemaining(), 0u);
}

TEST(BinaryBufferTest, OverReadRaisesAndKeepsThePosition) {
    CKNBinaryBuffer buffer = BufferOf("abcde");
    // The letters a and b are 0x61 and 0x62, and the first byte is the lowest.
    EXPECT_EQ(buffer.ReadU16(), 0x6261);
    EXPECT_EQ(buffer.GetRemaining(), 3u);
    // Three bytes are left and four are wanted. None of the failed calls may take part of them, so
    // the next single byte is still c.
    EXPECT_THROW(buffer.ReadU32(), CKNException);
    EXPECT_THROW(buffer.PeekU32(), CKNException);
    EXPECT_THROW(buffer.ReadU64(), CKNException);
    EXPECT_EQ(buffer.GetRemaining(), 3u);
    CKNBinaryBuffer part;
    EXPECT_THROW(buffer.ReadBuffer(part, 4), CKNException);
    EXPECT_EQ(buffer.GetRemaining(), 3u);
    EXPECT_EQ(buffer.ReadU8(), 'c');
}

TEST(BinaryBufferTest, ReadString) {
    // The explicit length is needed because the text holds zeros; without it the string would end
    // after ab.
    CKNBinaryBuffer buffer = BufferOf(std::string("ab\0cd\0ef", 8));
    std::string text;
    buffer.ReadString(text);
    EXPECT_EQ(text, "ab");
    buffer.ReadString(text);
    EXPECT_EQ(text, "cd");
    EXPECT_EQ(buffer.GetRemaining(), 2u);
    EXPECT_THROW(buffer.ReadString(text), CKNException); // no terminating zero
    // The failed read does not use up the two letters it looked at.
    EXPECT_EQ(buffer.GetRemaining(), 2u);

    const std::string longText(5000, 'q');
    CKNBinaryBuffer longBuffer;
    longBuffer.WriteString(longText.c_str());
    longBuffer.ReadString(text);
    EXPECT_EQ(text, longText);

    CKNBinaryBuffer empty;
    // With no bytes there is no terminator either, so this throws instead of giving an empty
    // string.
    EXPECT_THROW(empty.ReadString(text), CKNException);
}

TEST(BinaryBufferTest, Find) {
    struct Case {
        const char* content;
        const char* text;
        std::int32_t offset;
    };
    // An empty text is found at 0. In abxabc and aaab a partial match fails first, and the search
    // has to resume one byte after where that match began, or it would miss aab at 1.
    const Case cases[] = {
        {"xxabc", "abc", 2}, {"abc", "abc", 0}, {"ab", "abc", -1},  {"abxabc", "abc", 3},
        {"", "a", -1},       {"abc", "", 0},    {"aaab", "aab", 1},
    };
    for (const Case& c : cases) {
        CKNBinaryBuffer buffer = BufferOf(c.content);
        EXPECT_EQ(buffer.Find(c.text), c.offset) << c.content << " / " << c.text;
    }
    CKNBinaryBuffer buffer = BufferOf("abcabc");
    buffer.ReadU32();
    EXPECT_EQ(buffer.Find("abc"), 0); // the position does not matter
}

TEST(BinaryBufferTest, SharedDataOutlivesTheFirstHandle) {
    const std::string shared = "shared";
    auto first = std::make_unique<CKNBinaryBuffer>(reinterpret_cast<const std::uint8_t*>(shared.data()),
                                                   static_cast<std::uint32_t>(shared.size()), false);
    CKNBinaryBuffer second;
    // Assign shares the store instead of copying it, so the byte written through the first handle
    // shows up in the second.
    second.Assign(*first);
    first->WriteU8('!');
    EXPECT_EQ(ContentOf(second), "shared!");
    first->ReadU32();
    EXPECT_EQ(second.GetRemaining(), 7u); // each handle has its own position
    // The store has to live on while another handle still uses it.
    first.reset();
    EXPECT_EQ(ContentOf(second), "shared!");

    CKNBinaryBuffer part;
    second.ReadU8();
    // The s has been read already, so the three bytes taken are har, which leaves ed! in the
    // second handle.
    ASSERT_TRUE(second.ReadBuffer(part, 3));
    EXPECT_EQ(ContentOf(part), "har");
    EXPECT_EQ(second.GetRemaining(), 3u);
    second.Clear();
    // Clearing the handle it was read from must not affect the part.
    EXPECT_EQ(ContentOf(part), "har");
    EXPECT_EQ(second.GetSize(), 0u);
}

TEST(BinaryBufferTest, ExternalBytesAreNotWritten) {
    std::uint8_t bytes[3] = {1, 2, 3};
    CKNBinaryBuffer buffer(bytes, 3, true);
    // With true the buffer points at the caller's array itself, so that array has to outlive it.
    // Writes are refused and the size stays at 3, while reads work as usual.
    EXPECT_EQ(buffer.GetBytes(), bytes);
    EXPECT_FALSE(buffer.WriteU8(9));
    EXPECT_FALSE(buffer.WriteString("x"));
    EXPECT_EQ(buffer.GetSize(), 3u);
    EXPECT_EQ(buffer.ReadU8(), 1);
}

TEST(BinaryBufferTest, WriteValuePrefixesTheLength) {
    CKNBinaryBuffer buffer;
    ASSERT_TRUE(buffer.WriteValue(CKNConfigValue(std::int32_t{5})));
    // The first four bytes are the length 5, which counts the kind byte 2 and the four bytes of
    // the number but not itself.
    EXPECT_EQ(ContentOf(buffer), std::string("\x05\0\0\0\x02\x05\0\0\0", 9));
}

TEST(BinaryBufferTest, FileRoundTrip) {
    TempFile file("buffer.bin");
    CKNBinaryBuffer missing = BufferOf("keep");
    EXPECT_FALSE(missing.LoadFromFile(file.Path()));
    // A failed load must leave the earlier content in place.
    EXPECT_EQ(ContentOf(missing), "keep");

    const std::string content("bytes\0and more", 14);
    ASSERT_TRUE(BufferOf(content).SaveToFile(file.Path()));
    CKNBinaryBuffer loaded = BufferOf("old");
    ASSERT_TRUE(loaded.LoadFromFile(file.Path()));
    EXPECT_EQ(ContentOf(loaded), content);
    // Loading replaces the old content and puts the position at the start.
    EXPECT_EQ(loaded.GetRemaining(), content.size());

    // An empty buffer makes an empty file, which loads successfully and clears what the handle
    // held.
    ASSERT_TRUE(CKNBinaryBuffer().SaveToFile(file.Path()));
    ASSERT_TRUE(loaded.LoadFromFile(file.Path()));
    EXPECT_EQ(loaded.GetSize(), 0u);
}

TEST(BinaryBufferTest, UnreadableFileKeepsTheHandle) {
    // A folder exists but cannot be read or written as a file, so this covers more than a missing
    // path.
    const std::string folder = std::filesystem::temp_directory_path().string();
    CKNBinaryBuffer buffer = BufferOf("keep");
    EXPECT_FALSE(buffer.LoadFromFile(folder.c_str()));
    EXPECT_EQ(ContentOf(buffer), "keep");
    EXPECT_FALSE(buffer.SaveToFile(folder.c_str()));
    // On Linux this device can be opened, but writing to it fails for lack of space, so the
    // failure has to be noticed after the open.
    EXPECT_FALSE(buffer.SaveToFile("/dev/full"));
}
