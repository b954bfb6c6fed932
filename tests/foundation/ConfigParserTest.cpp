/*
 * Feeds short texts to ParseText and compares the resulting tree, or the error message with its
 * line number. Parsing replaces the former content of the group, and after an error the entries
 * completed before it remain. The tables cover tokens, type names and number conversion, while
 * separate tests cover the nesting limit, buffers and the order of names. Expected trees are
 * written in the form of DumpConfigGroup, with subgroups first.
 */
#include "ConfigDump.h"

#include "foundation/util/BinaryBuffer.h"
#include "foundation/util/ConfigGroup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ParseCase {
    const char* text;
    const char* tree; // DumpConfigGroup of the result
};

struct ErrorCase {
    std::string text;
    const char* error;
    const char* tree; // what was parsed before the error
};

} // namespace

// After the = comes either a value whose type can be inferred or a type name followed by its
// content. In "x = hello ; ;" the word hello is read as a type, the first ; as its content and the
// second ; as the end of the statement. The type is unknown, so the statement is accepted but
// stores nothing. That is why the texts with a value that cannot be inferred carry two semicolons.
TEST(ConfigParserTest, AcceptedTexts) {
    // Decimal numbers are first limited to the signed 32-bit range and then cut to the width of
    // the type. So short 70000 gives 70000 - 65536 = 4464, byte 300 gives 300 - 256 = 44 and char
    // 200 gives 200 - 256 = -56. For dword, 4294967295 stops at 2147483647, while -1 wraps to
    // 4294967295; the upper half is reached directly only with 0x.
    const ParseCase cases[] = {
        {"", ""},
        {" \t\r\n// only a comment", ""},
        {"a { b = 1; }", "a{b=Int:1;}"},
        {"a { b = 1; } c = 2;", "a{b=Int:1;}c=Int:2;"},
        {"a { b = 1;", "a{b=Int:1;}"}, // the closing brace may be missing at the end
        {"a/b { c = 1; }", "a{b{c=Int:1;}}"},
        {"x = \"hello world\";", "x=String:\"hello world\";"},
        {"x = \"a;b}c\" ;", "x=String:\"a;b}c\";"},
        {"x = \"tab\t;", "x=String:\"tab\";"}, // a quoted token also ends at a tab
        {"x = \"\" ;", "x=String:\"\";"},
        {"x = string hello ;", "x=String:\"hello\";"},
        {"x = hello ; ;", ""}, // the type hello is unknown: nothing stored
        {"n = -5 ; ;", ""},    // not inferable: -5 is taken as a type name
        {"n = int -5 ;", "n=Int:-5;"},
        {"f = 1.5 ;", "f=Float:1.5;"},
        {"f = .5 ; ;", ""},
        {"f = 5. ; ;", ""},
        {"f = 1.2.3 ; ;", ""},
        {"d = double 1.5 ;", "d=Double:1.5;"},
        {"h = 0x1F ;", "h=DWord:31;"},
        {"h = 0x ; ;", ""},
        {"b = true ; c = false;", "b=Bool:1;c=Bool:0;"},
        {"b = bool false ;", "b=Bool:0;"},
        {"i = 2147483648 ;", "i=Int:2147483647;"}, // saturates like a 32-bit strtol
        {"i = int -2147483649 ;", "i=Int:-2147483648;"},
        {"i = int \" 12xyz\" ;", "i=Int:12;"},
        {"s = short 70000 ;", "s=Short:4464;"},
        {"w = word -1 ;", "w=Word:65535;"},
        {"y = byte 300 ;", "y=Byte:44;"},
        {"c = char 200 ;", "c=Char:-56;"},
        {"d = dword 4294967295 ;", "d=DWord:2147483647;"},
        {"d = dword -1 ;", "d=DWord:4294967295;"},
        {"d = dword 0x1FFFFFFFF ;", "d=DWord:4294967295;"},
        {"d = dword 0x0x10 ;", "d=DWord:16;"},
        {"d = dword 0X10 ;", "d=DWord:0;"}, // only a lower-case x makes it hexadecimal
        {"g = guid \"{00000000-0000-0000-0000-000000000000}\" ;", ""}, // no text type for GUIDs
        {"a = 1; // comment\nb = 2;", "a=Int:1;b=Int:2;"},
        {"a = 1;B = 2;", "B=Int:2;a=Int:1;"}, // values are kept in byte order of their names
    };
    for (const ParseCase& c : cases) {
        // A new root for each case keeps the entries of one text out of the next.
        CKNConfigGroup root;
        std::string error;
        EXPECT_TRUE(root.ParseText(c.text, error)) << c.text << ": " << error;
        EXPECT_EQ(DumpConfigGroup(root), c.tree) << c.text;
    }
}

TEST(ConfigParserTest, RejectedTexts) {
    // Names need white space after them: "a=1;" is read as the name a=1 followed by ; where = or {
    // is expected. In "x = hello ;" the ; is consumed as the content of type hello, so the text
    // ends too early, or the next word stands where the closing ; should be. A value is stored
    // only once its ; has been read, so "x = 1 y" leaves the tree empty. Duplicates are found
    // ignoring case, and the first entry stays.
    const ErrorCase cases[] = {
        {"a{ b = 1; }", "Invalid token 'b' at line 1", ""},
        {"a=1;", "Invalid token ';' at line 1", ""},
        {"a = 1;\n\nb c", "Invalid token 'c' at line 3", "a=Int:1;"},
        {"x = hello ;\ny = 1;", "Missing terminating ';' at line 2", ""},
        {"x = 1 y", "Missing terminating ';' at line 1", ""},
        {"x = hello ;", "Premature end of file at line 1", ""},
        {"a =", "Premature end of file at line 1", ""},
        {"a = 1;\nb =\n", "Premature end of file at line 2", "a=Int:1;"},
        {"a", "Premature end of file at line 1", ""},
        {"b = bool yes ;", "Invalid content for value 'b' at line 1", ""},
        {"k = 1 ; K = 2 ;", "Duplicate value 'K' at line 1", "k=Int:1;"},
        {"p/q = 1 ;", "Illegal character(s) in value 'p/q' at line 1", ""},
        {"p\\q = 1 ;", "Illegal character(s) in value 'p\\q' at line 1", ""},
        {"}", "Unexpected '}' at line 1", ""},
        {"a = 1;\n\n}", "Unexpected '}' at line 3", "a=Int:1;"},
        {"\"}\" = 1 ;", "Unexpected '}' at line 1", ""},
        {"/", "Unexpected '/' at line 1", ""},
        {"a = 1; / b", "Unexpected '/' at line 1", ""}, // raised while skipping after the ';', before storing
        {"g = guid {00000000-0000-0000-0000-000000000000} ;", "Missing terminating ';' at line 1", ""},
        {"a { } A { }", "Duplicate group 'A' at line 1", "a{}"},
        {"a/b { } A/B { }", "Duplicate group 'A/B' at line 1", "a{b{}}"},
    };
    for (const ErrorCase& c : cases) {
        CKNConfigGroup root;
        // No expected tree contains this value, so each case also shows that a failing parse has
        // dropped the former content.
        root.SetValue("old", CKNConfigValue(std::int32_t{1}));
        std::string error;
        EXPECT_FALSE(root.ParseText(c.text.c_str(), error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(DumpConfigGroup(root), c.tree) << c.text;
    }
}

TEST(ConfigParserTest, NestingIsBounded) {
    // Opens depth groups and leaves them unclosed, which the parser accepts at the end of the
    // text. For depth 2 the result is "g { g { v = 1;".
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += "g { ";
        }
        return text + "v = 1;";
    };
    // Reaches the same depth with a single path: depth 3 gives "g/g/g { }". The loop starts at 1
    // because the first g is already there.
    auto path = [](int depth) {
        std::string text = "g";
        for (int i = 1; i < depth; ++i) {
            text += "/g";
        }
        return text + " { }";
    };
    struct Case {
        std::string text;
        bool ok;
    };
    // Exactly kMaxDepth levels are allowed, whether they come from braces or from a path. The last
    // case combines both: one enclosing group plus a path of kMaxDepth names is one level too
    // many, so depth counts from the root and not from the enclosing group.
    const Case cases[] = {
        {nested(CKNConfigGroup::kMaxDepth), true},
        {nested(CKNConfigGroup::kMaxDepth + 1), false},
        {nested(100000), false},
        {path(CKNConfigGroup::kMaxDepth), true},
        {path(CKNConfigGroup::kMaxDepth + 1), false},
        {"g { " + path(CKNConfigGroup::kMaxDepth) + " }", false},
    };
    for (const Case& c : cases) {
        CKNConfigGroup root;
        std::string error;
        // Only the first 40 characters are printed, since the longest text has 100000 groups.
        EXPECT_EQ(root.ParseText(c.text.c_str(), error), c.ok) << c.text.substr(0, 40);
        if (!c.ok) {
            EXPECT_EQ(error, "Groups nested too deeply at line 1");
        }
    }
}

TEST(ConfigParserTest, BufferTextEndsAtTheFirstZero) {
    // The explicit length keeps the zero inside the string: 6 characters, the zero and 6 more make
    // 13 bytes.
    const std::string bytes("a = 1;\0b = 2;", 13);
    CKNBinaryBuffer buffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), 13, true);
    CKNConfigGroup root;
    std::string error;
    ASSERT_TRUE(root.ParseText(buffer, error)) << error;
    EXPECT_EQ(DumpConfigGroup(root), "a=Int:1;");

    const std::string unterminated = "c = 3;";
    // These 6 bytes include no zero, so the size of the buffer has to end the text. The root is
    // reused, and a from the first parse must disappear.
    CKNBinaryBuffer noZero(reinterpret_cast<const std::uint8_t*>(unterminated.data()), 6, true);
    ASSERT_TRUE(root.ParseText(noZero, error)) << error;
    EXPECT_EQ(DumpConfigGroup(root), "c=Int:3;");

    // An empty buffer counts as an empty text: parsing succeeds and clears the group.
    ASSERT_TRUE(root.ParseText(CKNBinaryBuffer(), error));
    EXPECT_TRUE(root.IsEmpty());
}

TEST(ConfigParserTest, LanguageListInNameOrder) {
    CKNConfigGroup root;
    std::string error;
    ASSERT_TRUE(root.ParseText(
        "// languages\r\n2 = \"Deutsch\";\r\n1 = \"English\";\r\n10 = string Francais;\r\n", error))
        << error;
    // Names are compared as text and not as numbers, so 10 sorts between 1 and 2.
    EXPECT_EQ(DumpConfigGroup(root), "1=String:\"English\";10=String:\"Francais\";2=String:\"Deutsch\";");
}
