/*
 * Checks the conversion of GUIDs between raw bytes and text, and the creation of new ones. One
 * sample in both forms serves as the reference for the parsing tests. TryParse reports bad text by
 * its result, whereas FromString, the constructor and the assignment from a string throw. Either
 * way a failure leaves the target value as it was.
 */
#include "foundation/util/GUID.h"
#include "foundation/util/Exception.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

const platform::GuidBytes kSample = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                     0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
// The text shows the first four bytes and the two pairs after them in reverse order, and the last
// eight as stored: the bytes 33 22 11 00 read 00112233.
const char kSampleText[] = "{00112233-4455-6677-8899-AABBCCDDEEFF}";

} // namespace

TEST(CKNGUIDTest, ZeroValueText) {
    EXPECT_EQ(CKNGUID().ToString(), "{00000000-0000-0000-0000-000000000000}");
}

TEST(CKNGUIDTest, RawBytesInPlatformLayout) {
    const CKNGUID guid(kSample);
    EXPECT_EQ(guid.ToString(), kSampleText);
    EXPECT_EQ(std::memcmp(guid.GetRaw(), kSample.data(), kSample.size()), 0);

    CKNGUID assigned;
    assigned = kSample;
    EXPECT_EQ(assigned, guid);
    EXPECT_NE(assigned, CKNGUID());
}

TEST(CKNGUIDTest, TextConversion) {
    struct Case {
        std::string text;
        bool valid;
    };
    // The parser skips one character and uses the next 36, so a text needs at least 37 characters.
    // Hexadecimal digits may be in either case, but the separators must be hyphens.
    const Case cases[] = {
        {kSampleText, true},
        {"{00112233-4455-6677-8899-aabbccddeeff}", true},
        {"x00112233-4455-6677-8899-AABBCCDDEEFF}", true},         // position 0 is skipped whatever it is
        {"{00112233-4455-6677-8899-AABBCCDDEEFF", true},          // 37 characters: no closing brace needed
        {"{00112233-4455-6677-8899-AABBCCDDEEFF}trailing", true}, // from position 37 on is dropped
        {"00112233-4455-6677-8899-AABBCCDDEEFF", false},          // no braces: only 35 characters remain
        {"{00112233-4455-6677-8899-AABBCCDDEEF}", false},         // one digit short
        {"{00112233-4455-6677-8899_AABBCCDDEEFF}", false},        // wrong separator
        {"{0011223G-4455-6677-8899-AABBCCDDEEFF}", false},        // not a hexadecimal digit
        {"", false},
        {"{", false},
        {"{}", false},
    };
    for (const Case& c : cases) {
        // Starts at zero for each case, so a rejected text that had already written some digits
        // would be noticed.
        CKNGUID parsed;
        EXPECT_EQ(CKNGUID::TryParse(c.text, parsed), c.valid) << c.text;
        EXPECT_EQ(parsed, c.valid ? CKNGUID(kSample) : CKNGUID()) << c.text;
    }
}

TEST(CKNGUIDTest, InvalidTextRaisesAndKeepsTheValue) {
    // A value other than zero is needed here, since a failed parse that cleared the GUID would
    // otherwise go unseen.
    CKNGUID guid(kSample);
    try {
        guid.FromString("not a guid");
        // Without this line the test would pass when nothing is thrown.
        FAIL() << "no exception";
    } catch (const CKNException& e) {
        EXPECT_STREQ(e.GetMessage(), "CKNGUID::CKNGUID(): Invalid GUID string");
    }
    EXPECT_EQ(guid, CKNGUID(kSample));
    EXPECT_THROW(CKNGUID{std::string()}, CKNException);
    EXPECT_THROW(guid = std::string("{}"), CKNException);
}

TEST(CKNGUIDTest, CreateGivesDistinctValuesThatRoundTrip) {
    CKNGUID a;
    CKNGUID b;
    a.Create();
    b.Create();
    EXPECT_NE(a, CKNGUID());
    EXPECT_NE(a, b);

    const std::string text = a.ToString();
    // The length is 36 characters plus two braces. The assertion stops the test before the index
    // below could go out of range.
    ASSERT_EQ(text.size(), 38u);
    // Position 0 is the brace, 1 to 8 and 10 to 13 are digits, and 9 and 14 are hyphens, so 15 is
    // the first digit of the third group, which holds the version.
    EXPECT_EQ(text[15], '4'); // version 4
    EXPECT_EQ(CKNGUID(text), a);
    std::string lower = text;
    for (char& c : lower) {
        // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
        // char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(CKNGUID(lower), a);
}
