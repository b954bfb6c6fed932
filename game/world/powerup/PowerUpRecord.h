#pragma once

#include <cstddef>
#include <cstdint>

// The stored record of the power-up (class id 10301). Offsets count from the record start, the base of its
// character offset; run-time fields need no stored value.
namespace power_up_record {
inline constexpr uint16_t kClassId = 10301;
inline constexpr size_t kCharacterOffset = 0x14;  // i32 offset of the character, 0 = none
inline constexpr size_t kTrackOffset = 0x18;      // reference to a transformation: 1.0 is the rest placement
inline constexpr size_t kScoreOffset = 0x1c;      // i16
inline constexpr size_t kLivesOffset = 0x1e;      // i16
inline constexpr size_t kHealthOffset = 0x20;     // i16
inline constexpr size_t kCheckpointOffset = 0x24; // u8, nonzero: a checkpoint once collected
inline constexpr size_t kStateOffset = 0x28;      // i32 initial state 0..4
inline constexpr size_t kRampOffset = 0x2c;       // 20-byte phase ramp
inline constexpr size_t kCollectSoundOffset = 0x70;    // run time: a level may hold any value there
inline constexpr size_t kClientInfoOffset = 0x90;      // its activity window is taken as stored
inline constexpr size_t kAppearDurationOffset = 0x260; // f32 seconds
inline constexpr size_t kAppearModeOffset =
    0x264; // i32: 0 glide to the rest placement, else by the track's move
inline constexpr size_t kLivesSoundOffset = 0x270; // reference to a sample descriptor, 0 = none
inline constexpr size_t kHealthSoundOffset = 0x274;
inline constexpr size_t kCheckpointSoundOffset = 0x278;
inline constexpr size_t kSize = 0x27c;
static_assert(kCheckpointSoundOffset + 4 == kSize);
} // namespace power_up_record
