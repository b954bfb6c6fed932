#pragma once

#include <cstddef>
#include <cstdint>

// The stored record of the end-of-level menu (class id 10807). References of 0 are none; the characters are
// embedded in the same image at offsets counted from the record start. Fields not named here are run-time
// state or unread.
namespace end_of_level_menu_record {
inline constexpr uint16_t kClassId = 10807;
inline constexpr size_t kPanelOffset = 0x004;           // reference: the level's score or race panel
inline constexpr size_t kTitleStringOffset = 0x008;     // i32 string index
inline constexpr size_t kSubtitleStringOffset = 0x00C;  // i32 string index
inline constexpr size_t kFontOffset = 0x010;            // reference
inline constexpr size_t kStringTableOffset = 0x014;     // reference: a localized string table
inline constexpr size_t kTotalOffset = 0x018;           // i32 pick-ups of the level (100 %)
inline constexpr size_t kSceneControllerOffset = 0x01C; // reference
inline constexpr size_t kLevelNumberOffset = 0x020;     // i32, unread: the scene controller names the level
inline constexpr size_t kTransitionOffset = 0x028;      // u32 offset of the transition character record
// References to the place 1, 2 and 3 medals, the time-line icon, the count-line icon, the 90 % mark and
// the bar, in this order.
inline constexpr size_t kSpritesOffset = 0x02C;
inline constexpr size_t kSpriteCount = 7;
inline constexpr size_t kEventClientOffset = 0x048;   // reference, or 0
inline constexpr size_t kSubtitleBlinkOffset = 0x06C; // i32
inline constexpr size_t kClockOffset = 0x120;         // f32 seconds
inline constexpr size_t kBackgroundOffset = 0x150;    // u32 offset of the background character record
inline constexpr size_t kRampOffset = 0x154;          // 20-byte phase ramp
// Eight sounds: a sample-descriptor reference (or 0) followed by its 28-byte run-time instance.
inline constexpr size_t kSoundOffsets[8] = {0x16C, 0x190, 0x1B4, 0x1D4, 0x1F8, 0x21C, 0x23C, 0x25C};
inline constexpr size_t kSoundCount = 8;
inline constexpr size_t kSize = 640;
static_assert(kSpritesOffset + 4 * kSpriteCount == kEventClientOffset);
static_assert(kSoundOffsets[7] + 4 + 28 + 4 == kSize);
} // namespace end_of_level_menu_record
