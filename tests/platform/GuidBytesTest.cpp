/*
 * Converts 16-byte GUIDs to and from their 36-character text and checks freshly created ones.
 */
#include "platform/GuidBytes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The first three groups are stored low byte first: 33 22 11 00 reads as 00112233, and 55 44 as
// 4455. The last eight bytes keep their order.
const platform::GuidBytes kSample = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                     0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};

} // namespace

TEST(PlatformGuidTest, TextOfBytes) {
    EXPECT_EQ(platform::GuidToText(kSample), "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(platform::GuidToText(platform::GuidBytes{}), "00000000-0000-0000-0000-000000000000");
}

TEST(PlatformGuidTest, BytesOfText) {
    struct Case {
        std::string text;
        bool valid;
    };
    // The bare form with hyphens in their fixed places is required, with hex digits in either
    // case. The last text has the right length of 36 but a zero byte among its digits.
    const Case cases[] = {
        {"00112233-4455-6677-8899-aabbccddeeff", true},
        {"00112233-4455-6677-8899-AABBCCDDEEFF", true},
        {"00112233-4455-6677-8899-AaBbCcDdEeFf", true},
        {"", false},
        {"00112233-4455-6677-8899-aabbccddeef", false},
        {"00112233-4455-6677-8899-aabbccddeeff0", false},
        {"{0112233-4455-6677-8899-aabbccddeeff", false},
        {"001122334-455-6677-8899-aabbccddeeff", false},
        {"00112233-4455-6677-8899-aabbccddeefg", false},
        {"00112233-4455-6677-8899-aabbccdd eeff", false},
        {"+0112233-4455-6677-8899-aabbccddeeff", false},
        {std::string("00112233-4455-6677-8899-aabbccddee\0f", 36), false},
    };
    for (const Case& c : cases) {
        platform::GuidBytes bytes{};
        // A marker that shows whether a failed parse touched the output.
        bytes[0] = 0x5A;
        EXPECT_EQ(platform::GuidFromText(c.text, bytes), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(bytes, kSample) << c.text;
        } else {
            EXPECT_EQ(bytes[0], 0x5A) << "changed on failure: " << c.text;
        }
    }
}

TEST(PlatformGuidTest, CreatedGuidsAreVersion4AndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        platform::GuidBytes bytes{};
        ASSERT_TRUE(platform::CreateGuid(bytes));
        const std::string text = platform::GuidToText(bytes);
        // Character 14 opens the third group and holds the version; character 19 opens the fourth,
        // where the variant bits 10 leave only 8, 9, a or b.
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 64u);
}
