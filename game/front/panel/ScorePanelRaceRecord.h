#pragma once

#include <cstddef>
#include <cstdint>

// The stored record of the race panel (class id 10814). The rest of its bytes are run-time state.
namespace score_panel_race_record {
inline constexpr uint16_t kClassId = 10814;
inline constexpr size_t kFontOffset = 0x30;           // reference, required
inline constexpr size_t kScorePulseOffset = 0x44;     // f32 seconds
inline constexpr size_t kAnimationClockOffset = 0x54; // f32 seconds
inline constexpr size_t kScoreIconOffset = 0x58;      // references to sprites, all required
inline constexpr size_t kClockIconOffset = 0x5c;
// The portraits are stored for racers 0, 1, 3, 2 in that order.
inline constexpr size_t kPortraitOffsets[4] = {0x60, 0x64, 0x6c, 0x68};
inline constexpr size_t kFinishMarkerOffset = 0x70;
inline constexpr size_t kLapIconOffset = 0x74;
// f32 progress of each racer, the first word of its 12-byte entry.
inline constexpr size_t kRacerOffset = 0x80;
inline constexpr size_t kRacerSize = 12;
inline constexpr size_t kResultTargetOffset = 0xc0;    // reference, required
inline constexpr size_t kSceneControllerOffset = 0xc4; // reference, required
inline constexpr size_t kFinalLapSoundOffset = 0xd8;   // reference to a sample descriptor, required
inline constexpr size_t kWinningSoundOffset = 0xf8;    // reference to a sample descriptor, required
inline constexpr size_t kScoreSoundOffset = 0x118;     // reference to a sample descriptor, 0 = none
inline constexpr size_t kSize = 0x13c;
static_assert(kRacerOffset + 4 * kRacerSize + 16 == kResultTargetOffset);
static_assert(kScoreSoundOffset + 4 + 28 + 4 == kSize);
} // namespace score_panel_race_record
