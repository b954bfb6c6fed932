#pragma once

#include <cstddef>
#include <cstdint>

// The stored record of the score panel (class id 10804). The rest of its bytes are run-time state.
namespace score_panel_record {
inline constexpr uint16_t kClassId = 10804;
inline constexpr size_t kFontOffset = 0x34;           // reference, required
inline constexpr size_t kHealthWarningOffset = 0x68;  // f32 seconds
inline constexpr size_t kVibrationOffset = 0x6c;      // f32 seconds, cleared when the scene starts
inline constexpr size_t kScorePulseOffset = 0x90;     // f32 seconds
inline constexpr size_t kAnimationClockOffset = 0xa0; // f32 seconds
inline constexpr size_t kLivesIconOffset = 0xa4;      // reference to a sprite, required
inline constexpr size_t kHealthSpriteOffset = 0xa8;   // reference to a sprite, required
inline constexpr size_t kScoreIconOffset = 0xac;      // reference to a sprite, required
inline constexpr size_t kClockIconOffset = 0xb0;      // reference to a sprite, required
inline constexpr size_t kScoreSoundOffset = 0xbc;     // reference to a sample descriptor, 0 = none
inline constexpr size_t kHealthSoundOffset = 0xdc;    // reference to a sample descriptor, 0 = none
inline constexpr size_t kLifeSoundOffset = 0xfc;      // reference to a sample descriptor, 0 = none
inline constexpr size_t kSize = 0x120;
static_assert(kLifeSoundOffset + 4 + 28 + 4 == kSize);
} // namespace score_panel_record
