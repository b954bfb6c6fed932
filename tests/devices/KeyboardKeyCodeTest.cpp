/*
 * Checks the table that turns keyboard scancodes into the one-byte key codes used by the key
 * settings. One test compares chosen pairs, and the other walks a range of scancodes and holds the
 * result against IsKeyCode, so that the two functions cannot drift apart.
 */
#include "platform/input/InputUnits.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// SDL scancodes are the USB keyboard usage numbers.
TEST(KeyboardKeyCodes, KnownKeys) {
    struct Case {
        int scancode;
        uint8_t code;
    };
    const Case cases[] = {
        {4, 0x1E},   {22, 0x1F},  {7, 0x20},  {26, 0x11},  {30, 0x02},  {39, 0x0B},  {40, 0x1C},  {41, 0x01},
        {44, 0x39},  {49, 0x2B},  {50, 0x2B}, {58, 0x3B},  {69, 0x58},  {79, 0xCD},  {80, 0xCB},  {81, 0xD0},
        {82, 0xC8},  {88, 0x9C},  {89, 0x4F}, {90, 0x50},  {91, 0x51},  {92, 0x4B},  {93, 0x4C},  {94, 0x4D},
        {95, 0x47},  {96, 0x48},  {98, 0x52}, {100, 0x56}, {224, 0x1D}, {225, 0x2A}, {226, 0x38}, {228, 0x9D},
        {229, 0x36}, {230, 0xB8}, {70, 0xB7}, {72, 0xC5},  {84, 0xB5},  {85, 0x37},  {135, 0x73}, {137, 0x7D},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::KeyCodeOfScancode(c.scancode), c.code) << "scancode " << c.scancode;
    }
    // Code 0 means no key. Negative scancodes and ones far past the table must give it too instead
    // of indexing outside.
    for (int scancode : {-1, 0, 1, 3, 10000}) {
        EXPECT_EQ(platform::KeyCodeOfScancode(scancode), 0) << "scancode " << scancode;
    }
}

// One key, one code (the ISO key beside Return shares the backslash's place); every code is a known key.
TEST(KeyboardKeyCodes, CodesAreDistinctAndKnown) {
    std::map<uint8_t, int> scancodeOf;
    for (int scancode = 0; scancode < 512; ++scancode) {
        const uint8_t code = platform::KeyCodeOfScancode(scancode);
        // Scancode 50 shares code 0x2B with 49 and would count as a duplicate.
        if (code == 0 || scancode == 50) {
            continue;
        }
        EXPECT_TRUE(platform::IsKeyCode(code)) << "scancode " << scancode;
        // emplace leaves an existing entry alone, so on a clash the entry still names the first
        // scancode for the message.
        const auto [entry, added] = scancodeOf.emplace(code, scancode);
        EXPECT_TRUE(added) << "code " << int{code} << " of scancodes " << entry->second << " and "
                           << scancode;
    }
    int known = 0;
    for (int code = 0; code < 256; ++code) {
        known += platform::IsKeyCode(static_cast<uint8_t>(code)) ? 1 : 0;
    }
    // The loop above proved every mapped code known; equal counts then prove that no known code
    // lacks a scancode.
    EXPECT_EQ(known, static_cast<int>(scancodeOf.size()));
    EXPECT_FALSE(platform::IsKeyCode(0));
}

} // namespace
