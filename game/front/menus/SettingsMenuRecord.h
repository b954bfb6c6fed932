#pragma once

#include <cstddef>
#include <cstdint>

// The stored record of the settings menu (class id 10810). References of 0 are none.
namespace settings_menu_record {
inline constexpr uint16_t kClassId = 10810;
inline constexpr size_t kSettingsScreenOffset = 4;   // reference
inline constexpr size_t kMusicSliderOffset = 8;      // reference: a menu sprite, item 400
inline constexpr size_t kEffectsSliderOffset = 12;   // reference: a menu sprite, item 401
inline constexpr size_t kOutputTextOffset = 16;      // reference: a menu text
inline constexpr size_t kHeldKeyOffset = 24;         // run-time
inline constexpr size_t kHeldItemOffset = 28;        // run-time
inline constexpr size_t kOutputOnStringOffset = 32;  // u32 string index shown for a nonzero output option
inline constexpr size_t kOutputOffStringOffset = 36; // u32 string index shown for 0
inline constexpr size_t kOutputOffset = 40;          // run-time
inline constexpr size_t kVibrationOffset = 52;       // run-time
inline constexpr size_t kSavedVibrationOffset = 56;  // run-time
inline constexpr size_t kSavedOutputOffset = 60;     // run-time
inline constexpr size_t kSavedMusicOffset = 64;      // run-time
inline constexpr size_t kSavedEffectsOffset = 68;    // run-time
inline constexpr size_t kUnusedReferenceOffset = 72; // reference, not used
inline constexpr size_t kSize = 76;
static_assert(kUnusedReferenceOffset + 4 == kSize);
} // namespace settings_menu_record
