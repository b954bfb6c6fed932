/*
 * Checks the binary form of CKNConfigGroup and CKNConfigValue against bytes written by hand and by
 * round trips. Bytes spells out the format piece by piece, Encode writes a group into a buffer,
 * and the two Decode functions read the same bytes through a buffer and through a file. Trees are
 * compared by their dumps, which show names, kinds and values. Broken input goes through both
 * readers, which have to agree on what they accept; they differ in how they treat names.
 */
#include "ConfigDump.h"

#include "foundation/util/BinaryBuffer.h"
#include "foundation/util/ConfigBinary.h"
#include "foundation/util/ConfigGroup.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Hand-made binary form.
struct Bytes {
    std::string data;
    Bytes& Text(const std::string& s) {
        data += s;
        return *this;
    }
    // Names have no length field; a zero byte ends them.
    Bytes& Name(const std::string& s) { return Text(s).U8(0); }
    Bytes& U8(std::uint8_t v) {
        data += static_cast<char>(v);
        return *this;
    }
    Bytes& U32(std::uint32_t v) {
        // Lowest byte first on whatever machine runs the test: 1 becomes 01 00 00 00.
        for (int i = 0; i < 4; ++i) {
            U8(static_cast<std::uint8_t>(v >> (8 * i)));
        }
        return *this;
    }
    // A two-letter marker comes before the name, so a group r is the four bytes g, _, r and 0.
    Bytes& Group(const std::string& name) { return Text("g_").Name(name); }
    Bytes& Value(const std::string& name) { return Text("v_").Name(name); }
};

std::string ContentOf(const CKNBinaryBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.GetBytes()), buffer.GetSize());
}

std::string Encode(const CKNConfigGroup& group) {
    CKNBinaryBuffer buffer;
    EXPECT_TRUE(group.WriteBinary(buffer));
    return ContentOf(buffer);
}

bool DecodeFromBuffer(const std::string& bytes, CKNConfigGroup& group) {
    // The last argument is true, so the buffer reads the caller's string in place. The string
    // outlives the call, and the group has been read by the time it returns.
    CKNBinaryBuffer buffer(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                           static_cast<std::uint32_t>(bytes.size()), true);
    return group.ReadBinary(buffer);
}

using testing_support::TempFile;

bool DecodeFromFile(const std::string& bytes, CKNConfigGroup& group) {
    // The file only has to exist until loading is done, as the whole tree is read within this
    // call.
    TempFile file("decode.bin");
    file.Write(bytes);
    return group.LoadBinaryFile(file.Path());
}

CKNConfigGroup SampleTree() {
    // The values sit at the edges of their types, such as 65535 and -128, so a wrong width or sign
    // changes the dump. There is also an empty string, an unset value, an empty list within a
    // list, and a group used both as a value and as a list item.
    CKNConfigGroup root;
    root.SetName("root");
    CKNConfigGroup inner;
    inner.SetValue("x", CKNConfigValue(std::int16_t{-2}));
    // The length 14 counts the zero in the middle, which the length-prefixed string form has to
    // keep.
    root.SetValue("s", CKNConfigValue(std::string("text with\0zero", 14)));
    root.SetValue("empty", CKNConfigValue(""));
    root.SetValue("i", CKNConfigValue(std::int32_t{-5}));
    root.SetValue("d", CKNConfigValue(std::uint32_t{0xDEADBEEF}));
    // A slash in the name leads into subgroups, which are created when they do not exist yet.
    root.SetValue("a/w", CKNConfigValue(std::uint16_t{65535}));
    root.SetValue("a/b/y", CKNConfigValue(std::uint8_t{255}));
    root.SetValue("a/b/c", CKNConfigValue(std::int8_t{-128}));
    root.SetValue("t", CKNConfigValue(true));
    root.SetValue("q", CKNConfigValue(std::uint64_t{0x0102030405060708}));
    root.SetValue("f", CKNConfigValue(-0.5f));
    root.SetValue("g", CKNConfigValue(1e300));
    root.SetValue("id", CKNConfigValue(CKNGUID(std::string("{00112233-4455-6677-8899-AABBCCDDEEFF}"))));
    root.SetValue("list", CKNConfigValue(CKNConfigValue::List{
                              CKNConfigValue(std::int32_t{3}), CKNConfigValue("two"),
                              CKNConfigValue(CKNConfigValue::List{}), CKNConfigValue(inner)}));
    root.SetValue("group", CKNConfigValue(inner));
    root.SetValue("none", CKNConfigValue());
    return root;
}

} // namespace

TEST(ConfigBinaryTest, ExactBytesOfASmallTree) {
    CKNConfigGroup root;
    root.SetName("r");
    root.SetValue("v", CKNConfigValue(std::int32_t{1}));
    root.SetValue("sub/s", CKNConfigValue("ab"));
    // After its name a group stores the number of subgroups and the subgroups themselves, then the
    // number of values and the values. That is why sub comes before v, although v was set first. A
    // value is its name, a kind byte and the content: kind 1 is a string with its length in front,
    // kind 2 a 32-bit number.
    const std::string expected = Bytes()
                                     .Group("r")
                                     .U32(1)
                                     .Group("sub")
                                     .U32(0)
                                     .U32(1)
                                     .Value("s")
                                     .U8(1)
                                     .U32(2)
                                     .Text("ab")
                                     .U32(1)
                                     .Value("v")
                                     .U8(2)
                                     .U32(1)
                                     .data;
    EXPECT_EQ(Encode(root), expected);
}

TEST(ConfigBinaryTest, RoundTripThroughBufferAndFile) {
    const CKNConfigGroup root = SampleTree();
    const std::string bytes = Encode(root);

    CKNConfigGroup fromBuffer;
    ASSERT_TRUE(DecodeFromBuffer(bytes, fromBuffer));
    EXPECT_EQ(fromBuffer.GetName(), "root");
    EXPECT_EQ(DumpConfigGroup(fromBuffer), DumpConfigGroup(root));
    // Writing the tree again must give the same bytes, so the order of the entries survives as
    // well.
    EXPECT_EQ(Encode(fromBuffer), bytes);
    // The path runs through the parents, so this also shows that groups read from bytes are linked
    // to them. The root's own name is not part of it.
    EXPECT_EQ(fromBuffer.FindSubgroup("a/b")->GetPath(), "a/b");

    TempFile file("roundtrip.bin");
    ASSERT_TRUE(root.SaveBinaryFile(file.Path()));
    CKNConfigGroup fromFile;
    // Loading must replace the old content; if this value stayed, the dumps would differ.
    fromFile.SetValue("stale", CKNConfigValue(std::int32_t{1}));
    ASSERT_TRUE(fromFile.LoadBinaryFile(file.Path()));
    EXPECT_EQ(DumpConfigGroup(fromFile), DumpConfigGroup(root));

    CKNBinaryBuffer saved;
    ASSERT_TRUE(saved.LoadFromFile(file.Path()));
    // The file holds the same bytes as the buffer form, with no header of its own.
    EXPECT_EQ(ContentOf(saved), bytes);

    EXPECT_FALSE(fromFile.LoadBinaryFile((std::string(file.Path()) + ".missing").c_str()));
    EXPECT_FALSE(root.SaveBinaryFile(std::filesystem::temp_directory_path().string().c_str()));
}

TEST(ConfigBinaryTest, ValueRoundTrip) {
    const CKNConfigValue value(CKNConfigValue::List{CKNConfigValue("a"), CKNConfigValue(2.5f)});
    CKNBinaryBuffer buffer;
    ASSERT_TRUE(value.WriteBinary(buffer));
    CKNConfigValue read("old");
    ASSERT_TRUE(read.ReadBinary(buffer));
    EXPECT_EQ(DumpConfigValue(read), "List:[String:\"a\",Float:2.5,]");
    EXPECT_FALSE(read.ReadBinary(buffer)); // nothing left
    // A failed read does not keep the old value; it leaves the value invalid.
    EXPECT_EQ(read.GetKind(), CKNConfigValue::KindInvalid);
}

// The tree ends with counted values, so nothing at the end is optional and each shorter piece must
// be refused, wherever it is cut.
TEST(ConfigBinaryTest, EveryTruncationFails) {
    const std::string bytes = Encode(SampleTree());
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        CKNConfigGroup group;
        ASSERT_FALSE(DecodeFromBuffer(bytes.substr(0, length), group)) << length;
    }
    // The file reader gets every seventh length, since each round writes a file.
    for (std::size_t length = 0; length < bytes.size(); length += 7) {
        CKNConfigGroup group;
        ASSERT_FALSE(DecodeFromFile(bytes.substr(0, length), group)) << length;
    }
}

TEST(ConfigBinaryTest, MalformedInput) {
    // Builds depth + 1 groups, the outermost being level 0. Each holds one subgroup except the
    // last, and the zero value counts follow together at the end because a group's values come
    // after its subgroups. A depth of 1 gives name, 1, name, 0 and then two value counts of 0.
    auto nestedGroups = [](int depth) {
        Bytes b;
        for (int i = 0; i <= depth; ++i) {
            b.Group("n").U32(i < depth ? 1 : 0);
        }
        for (int i = 0; i <= depth; ++i) {
            b.U32(0);
        }
        return b.data;
    };
    // One value of the root holds all the lists. 13 is the kind of a list, followed by its item
    // count: a depth of 2 gives 13, 1, 13, 0.
    auto nestedLists = [](int depth) {
        Bytes b;
        b.Group("").U32(0).U32(1).Value("l");
        for (int i = 0; i < depth; ++i) {
            b.U8(13).U32(i + 1 < depth ? 1 : 0);
        }
        return b.data;
    };
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
    };
    // A length or count such as 0xFFFFFFFF is negative when read as signed, and 0x7FFFFFFF is
    // positive but far beyond the bytes that follow; both have to be refused. Names that differ
    // only in case count as repeated. A nesting of exactly kMaxDepth is accepted and one more is
    // not, and 100000 lists must be refused before the recursion uses up the stack.
    const Case cases[] = {
        {"empty group", Bytes().Group("").U32(0).U32(0).data, true},
        {"wrong group marker", Bytes().Text("G_").Name("").U32(0).U32(0).data, false},
        {"wrong value marker", Bytes().Group("").U32(0).U32(1).Text("V_").Name("v").U8(0).data, false},
        {"name without terminator", Bytes().Text("g_abc").data, false},
        {"string longer than the data",
         Bytes().Group("").U32(0).U32(1).Value("s").U8(1).U32(0x7FFFFFFF).Text("x").data, false},
        {"negative string length", Bytes().Group("").U32(0).U32(1).Value("s").U8(1).U32(0xFFFFFFFF).data,
         false},
        {"list count beyond the data",
         Bytes().Group("").U32(0).U32(1).Value("l").U8(13).U32(0x7FFFFFFF).U8(0).data, false},
        {"negative list count", Bytes().Group("").U32(0).U32(1).Value("l").U8(13).U32(0x80000000).data,
         false},
        {"subgroup count beyond the data", Bytes().Group("").U32(0xFFFFFFFF).data, false},
        {"value count beyond the data", Bytes().Group("").U32(0).U32(0xFFFFFFFF).data, false},
        {"subgroups repeated ignoring case",
         Bytes().Group("").U32(2).Group("a").U32(0).U32(0).Group("A").U32(0).U32(0).U32(0).data, false},
        {"values repeated ignoring case",
         Bytes().Group("").U32(0).U32(2).Value("v").U8(0).Value("V").U8(0).data, false},
        {"groups nested to the limit", nestedGroups(CKNConfigGroup::kMaxDepth), true},
        {"groups nested past the limit", nestedGroups(CKNConfigGroup::kMaxDepth + 1), false},
        {"lists nested to the limit", nestedLists(CKNConfigGroup::kMaxDepth), true},
        {"lists nested past the limit", nestedLists(CKNConfigGroup::kMaxDepth + 1), false},
        {"lists nested very deep", nestedLists(100000), false},
    };
    // Each case gets a new group per reader, so neither result depends on what was read before.
    for (const Case& c : cases) {
        CKNConfigGroup group;
        EXPECT_EQ(DecodeFromBuffer(c.bytes, group), c.ok) << c.name;
        CKNConfigGroup fromFile;
        EXPECT_EQ(DecodeFromFile(c.bytes, fromFile), c.ok) << c.name;
    }
}

TEST(ConfigBinaryTest, UnknownKindsAndBoolBytes) {
    // The bool is stored as 5 instead of 1. Kind 200 is unknown, and the number 7 after it is not
    // taken as its content: it stays unread at the end, and the read still succeeds.
    const std::string bytes =
        Bytes().Group("").U32(0).U32(2).Value("b").U8(8).U8(5).Value("u").U8(200).U32(7).data;
    CKNConfigGroup group;
    ASSERT_TRUE(DecodeFromBuffer(bytes, group));
    EXPECT_TRUE(group.GetValue("b").GetBool());
    EXPECT_EQ(group.GetValue("u").GetKind(), 200u); // no payload read for it
    EXPECT_EQ(group.GetValue("u").GetTypeName(), "<Invalid>");
    // Writing makes the bool a plain 1 and keeps the unknown kind, while the four unread bytes are
    // gone.
    EXPECT_EQ(Encode(group), Bytes().Group("").U32(0).U32(2).Value("b").U8(8).U8(1).Value("u").U8(200).data);
}

TEST(ConfigBinaryTest, FileNames) {
    // The name area also has to hold the terminating zero, so the longest name is one character
    // shorter than the area.
    const std::string longest(ConfigFileSource::kNameArea - 1, 'n');
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        // Null means that the name is not compared.
        const char* groupName;
    };
    // In the first case the carriage return ends the name ab, and the X after it is skipped where
    // a zero could stand. The counts are then read from the right place.
    const Case cases[] = {
        {"carriage return ends a name and skips a byte", Bytes().Text("g_ab\rX").U32(0).U32(0).data, true,
         "ab"},
        {"longest name", Bytes().Group(longest).U32(0).U32(0).data, true, nullptr},
        {"name past the area", Bytes().Group(longest + "n").U32(0).U32(0).data, false, nullptr},
    };
    for (const Case& c : cases) {
        CKNConfigGroup group;
        ASSERT_EQ(DecodeFromFile(c.bytes, group), c.ok) << c.name;
        if (c.groupName != nullptr) {
            EXPECT_EQ(group.GetName(), c.groupName);
        }
    }
    // The buffer form reads names of any length.
    CKNConfigGroup group;
    ASSERT_TRUE(DecodeFromBuffer(Bytes().Group(longest + "nnnn").U32(0).U32(0).data, group));
    EXPECT_EQ(group.GetName().size(), longest.size() + 4);
}

TEST(ConfigBinaryTest, ReadingIntoASubgroupRenamesItInItsParent) {
    CKNConfigGroup root;
    CKNConfigGroup* sub = root.GetOrCreateSubgroup("old");
    root.GetOrCreateSubgroup("taken");
    // The name in the data replaces the group's own, and the parent must find the same object
    // under the new name.
    ASSERT_TRUE(DecodeFromBuffer(Bytes().Group("renamed").U32(0).U32(0).data, *sub));
    EXPECT_EQ(root.FindSubgroup("renamed"), sub);
    // The sibling is called taken, which equals Taken when case is ignored. The read fails, and
    // the group keeps the name it had.
    EXPECT_FALSE(DecodeFromBuffer(Bytes().Group("Taken").U32(0).U32(0).data, *sub));
    EXPECT_EQ(sub->GetName(), "renamed");
}
