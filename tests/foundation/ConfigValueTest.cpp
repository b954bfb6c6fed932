/*
 * Checks the variant-like configuration value: which kind each constructor selects, what the
 * getters return for another kind, and how copying and assigning treat the payload. A value holds
 * one kind at a time, and a setter or an assignment replaces both kind and payload. Lists and
 * groups make values nest, so the copy tests change or overwrite the original and then look at
 * what is left.
 */
#include "ConfigDump.h"

#include "foundation/util/ConfigGroup.h"
#include "foundation/util/ConfigValue.h"

#include <gtest/gtest.h>

#include <string>

TEST(ConfigValueTest, KindsAndTypeNames) {
    CKNConfigGroup group;
    group.SetValue("x", CKNConfigValue(std::int32_t{1}));
    struct Case {
        CKNConfigValue value;
        std::uint32_t kind;
        const char* typeName;
        const char* dump;
    };
    // The exact-width types select the constructor and thereby the kind. A string literal must
    // give String, although C++ would prefer converting a pointer to bool over building a
    // std::string. The shifted value 1 << 40 = 1099511627776 needs more than 32 bits, so a
    // narrowed payload would show. The empty value has no case of its own in the dump and appears
    // as its type name followed by its kind number 0.
    const Case cases[] = {
        {CKNConfigValue(), CKNConfigValue::KindInvalid, "<Invalid>", "<Invalid>0"},
        {CKNConfigValue("text"), CKNConfigValue::KindString, "String", "String:\"text\""},
        {CKNConfigValue(std::int32_t{-7}), CKNConfigValue::KindInt, "Int", "Int:-7"},
        {CKNConfigValue(std::uint32_t{7}), CKNConfigValue::KindDWord, "DWord", "DWord:7"},
        {CKNConfigValue(std::int16_t{-3}), CKNConfigValue::KindShort, "Short", "Short:-3"},
        {CKNConfigValue(std::uint16_t{3}), CKNConfigValue::KindWord, "Word", "Word:3"},
        {CKNConfigValue(std::uint8_t{200}), CKNConfigValue::KindByte, "Byte", "Byte:200"},
        {CKNConfigValue(std::int8_t{-100}), CKNConfigValue::KindChar, "Char", "Char:-100"},
        {CKNConfigValue(true), CKNConfigValue::KindBool, "Bool", "Bool:1"},
        {CKNConfigValue(std::uint64_t{1} << 40), CKNConfigValue::KindDWordLong, "DWordLong",
         "DWordLong:1099511627776"},
        {CKNConfigValue(0.25f), CKNConfigValue::KindFloat, "Float", "Float:0.25"},
        {CKNConfigValue(0.125), CKNConfigValue::KindDouble, "Double", "Double:0.125"},
        {CKNConfigValue(CKNGUID()), CKNConfigValue::KindGUID, "GUID",
         "GUID:{00000000-0000-0000-0000-000000000000}"},
        {CKNConfigValue(CKNConfigValue::List{CKNConfigValue(std::int32_t{1}), CKNConfigValue("a")}),
         CKNConfigValue::KindList, "List", "List:[Int:1,String:\"a\",]"},
        {CKNConfigValue(group), CKNConfigValue::KindGroup, "Group", "Group:{x=Int:1;}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.GetKind(), c.kind) << c.typeName;
        EXPECT_EQ(c.value.GetTypeName(), c.typeName);
        EXPECT_EQ(DumpConfigValue(c.value), c.dump);
        // Comparing the dump of a copy covers the payload of each kind, including the nested list
        // and group.
        const CKNConfigValue copy(c.value);
        EXPECT_EQ(DumpConfigValue(copy), c.dump);
    }
}

TEST(ConfigValueTest, GettersOfAnotherKindGiveEmptyValues) {
    // Getters do not convert: the Int 65 gives neither the text 65 nor a DWord 65, and the String
    // "65" below gives the Int 0. A caller has to check the kind to tell a real zero from a
    // mismatch.
    const CKNConfigValue number(std::int32_t{65});
    EXPECT_EQ(number.GetString(), "");
    EXPECT_EQ(number.GetDWord(), 0u);
    EXPECT_EQ(number.GetFloat(), 0.0f);
    EXPECT_EQ(number.GetGUID(), CKNGUID());
    EXPECT_TRUE(number.GetList().empty());
    EXPECT_TRUE(number.GetGroup().IsEmpty());
    EXPECT_EQ(CKNConfigValue("65").GetInt(), 0);
}

TEST(ConfigValueTest, CopiesAreDeepAndSettersReplaceThePayload) {
    CKNConfigGroup inner;
    inner.SetValue("a/b", CKNConfigValue("deep"));
    CKNConfigValue original(inner);
    CKNConfigValue copy = original;
    // This discards the group held by the original. The copy must have its own tree, or the path
    // lookup below would no longer find its text.
    original.SetInt(3);
    EXPECT_EQ(original.GetKind(), CKNConfigValue::KindInt);
    EXPECT_EQ(copy.GetGroup().GetValue("a/b").GetString(), "deep");

    CKNConfigValue list(CKNConfigValue::List{CKNConfigValue("first"), CKNConfigValue(std::int32_t{2})});
    // Releasing the old list first would destroy the element before it is read.
    list = list.GetList()[0]; // the source lies inside the payload being replaced
    EXPECT_EQ(DumpConfigValue(list), "String:\"first\"");
    // Going through a reference assigns the value to itself without the warning compilers can give
    // for list = list.
    const CKNConfigValue& self = list;
    list = self;
    EXPECT_EQ(DumpConfigValue(list), "String:\"first\"");

    CKNConfigValue cleared("text");
    cleared.Clear();
    EXPECT_EQ(cleared.GetKind(), CKNConfigValue::KindInvalid);
    // Assigning an empty value to one that is already empty must work as well and leave it empty.
    cleared.Assign(CKNConfigValue());
    EXPECT_EQ(cleared.GetKind(), CKNConfigValue::KindInvalid);

    CKNConfigValue assigned;
    // The literal has no f suffix, so the kind becomes Double and not Float. The next assignment
    // changes the kind again, to String.
    assigned = 1.5;
    EXPECT_EQ(DumpConfigValue(assigned), "Double:1.5");
    assigned = "now text";
    EXPECT_EQ(DumpConfigValue(assigned), "String:\"now text\"");
}
