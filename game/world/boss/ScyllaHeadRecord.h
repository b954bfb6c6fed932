#pragma once

#include <cstddef>
#include <cstdint>

// The stored record of the boss head (class id 10702). Self-relative offsets count from the record start.
namespace scylla_head_record {
inline constexpr uint16_t kClassId = 10702;
inline constexpr size_t kHitCountOffset = 0x014;        // i32: hits it takes, entries of the signal list
inline constexpr size_t kCharacterOffset = 0x018;       // i32 self-relative offset of the head's character
inline constexpr size_t kTrackOffset = 0x020;           // reference to a transformation
inline constexpr size_t kProjectileOffset = 0x028;      // reference to a character visual
inline constexpr size_t kTargetOffset = 0x040;          // reference to an actor
inline constexpr size_t kAimModeOffset = 0x044;         // i32, -1 = no aiming
inline constexpr size_t kReleasePhaseOffset = 0x04C;    // f32 phase of the attack animation
inline constexpr size_t kProjectileSpeedOffset = 0x050; // f32
inline constexpr size_t kAimHeightOffset = 0x054;       // f32
inline constexpr size_t kRangeOffset = 0x058;           // f32
inline constexpr size_t kTrackDurationOffset = 0x05C;   // f32 seconds at speed factor 1
inline constexpr size_t kSignalListOffset = 0x060;      // u32, low 16 bits: self-relative offset, 0 = none
inline constexpr size_t kDeathClientOffset = 0x064;     // reference
inline constexpr size_t kSoundSlotsOffset = 0x068;      // 6 x {u32 sample descriptor reference, 28 bytes}
inline constexpr size_t kSoundSlotSize = 32;
inline constexpr size_t kSoundSlotCount = 6;
inline constexpr size_t kSpeedDivisorsOffset = 0x128;  // 3 x f32 per difficulty
inline constexpr size_t kCloseRangeFlagOffset = 0x134; // i32
inline constexpr size_t kShotIntervalsOffset = 0x138;  // 3 x f32 seconds per difficulty
inline constexpr size_t kAnimationRampOffset = 0x15C;  // phase ramp
inline constexpr size_t kTrackRampOffset = 0x170;      // phase ramp
inline constexpr size_t kKilledFlagOffset = 0x1B8;     // i32: the id is recorded as killed at destruction
inline constexpr size_t kClientInfoOffset = 0x1BC;     // client node; its activity window is stored
inline constexpr size_t kHurtEffectOffset = 0x208;     // reference to a visual, 0 = none
inline constexpr size_t kSize = 0x23C;
static_assert(kSoundSlotsOffset + kSoundSlotCount * kSoundSlotSize == 0x128);
static_assert(kHurtEffectOffset + 4 + 48 == kSize);
} // namespace scylla_head_record
