#pragma once

#include <cstddef>
#include <cstdint>

// The stored record of the start menu (class id 10808). References of 0 are none; the character is embedded
// in the same image at an offset counted from the record start.
namespace start_menu_record {
inline constexpr uint16_t kClassId = 10808;
inline constexpr size_t kStartScreenOffset = 4;      // reference: items 300, 301, 500
inline constexpr size_t kDifficultyScreenOffset = 8; // reference: items 310, 311, 312
inline constexpr size_t kExitScreenOffset = 12;      // reference: items 500, 501
inline constexpr size_t kSceneControllerOffset = 16; // reference
inline constexpr size_t kContinueSceneOffset = 20;   // u32 scene index for item 301
inline constexpr size_t kNewGameSceneOffset = 24;    // u32 scene index for items 310 to 312
inline constexpr size_t kCharacterOffset = 28;       // u32 offset of the embedded character record
inline constexpr size_t kRampOffset = 32;            // 20-byte phase ramp
inline constexpr size_t kStateOffset = 52;           // run-time
inline constexpr size_t kLanguageOffset = 56;        // run-time
inline constexpr size_t kStringTableOffset = 60;     // reference
inline constexpr size_t kTextOffset = 64;            // run-time
inline constexpr size_t kFontOffset = 68;            // reference
inline constexpr size_t kSound1Offset = 72;          // reference: a sample descriptor, or 0
inline constexpr size_t kSound2Offset = 76; // reference: played on backing out of the difficulty screen
inline constexpr size_t kSound1InstanceOffset = 80;  // 28 bytes, run-time
inline constexpr size_t kSound2InstanceOffset = 108; // 28 bytes, run-time
inline constexpr size_t kSize = 136;
static_assert(kSound2InstanceOffset + 28 == kSize);
} // namespace start_menu_record
