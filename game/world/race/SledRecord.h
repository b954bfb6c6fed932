#pragma once

#include <cstddef>
#include <cstdint>

// The sled base record that both sled classes start with (offsets from the record start). The five character
// fields are i32 offsets of embedded character records from the record start; the band sound cycles are four
// 20-byte sound sequences; each sound sample reference is followed by room for its sound instance.
namespace sled_record {
inline constexpr size_t kCharacterCount = 5;
inline constexpr size_t kLeadCharacterOffset = 0x14;
inline constexpr size_t kTrailerCharacterOffset = 0x18;
inline constexpr size_t kDriverCharacterOffset = 0x1c;
inline constexpr size_t kLeadGroundCharacterOffset = 0x20;
inline constexpr size_t kTrailerGroundCharacterOffset = 0x24;
inline constexpr size_t kStartTransformationOffset = 0x28;
inline constexpr size_t kRopeLengthOffset = 0x2c;
inline constexpr size_t kHitPointsOffset = 0x30; // three i32, one per difficulty
inline constexpr size_t kLeadCycleOffset = 0x40;
inline constexpr size_t kTrailerCycleOffset = 0x54;
inline constexpr size_t kDriverCycleOffset = 0x68;
inline constexpr size_t kTowDistanceOffset = 0x7c;
inline constexpr size_t kKeptValueOffset = 0x80;
inline constexpr size_t kGravityOffset = 0x88;
inline constexpr size_t kTrackOffset = 0x8c;
inline constexpr size_t kBoostTimeOffset = 0xb0;
inline constexpr size_t kRacerIndexOffset = 0xb4;
inline constexpr size_t kRacePanelOffset = 0xb8;
inline constexpr size_t kBandSoundsOffset = 0xbc;
inline constexpr size_t kBandSoundCount = 4;
inline constexpr size_t kSoundCount = 4;
inline constexpr size_t kRunSoundASampleOffset = 0x10c;
inline constexpr size_t kSoundStride = 0x20; // sample reference, then the 28-byte instance
inline constexpr size_t kSize = 0x4fc;
static_assert(kBandSoundsOffset + kBandSoundCount * 20 == kRunSoundASampleOffset);
static_assert(kRunSoundASampleOffset + kSoundCount * kSoundStride == 0x18c);
} // namespace sled_record

// The computer sled's fields after the base record.
namespace ai_sled_record {
inline constexpr uint16_t kClassId = 10701;
inline constexpr size_t kRacingLineOffset = 0x524;
inline constexpr size_t kRivalOffset = 0x544;
inline constexpr size_t kSize = 0x54c;
} // namespace ai_sled_record

// The player sled's fields after the base record.
namespace main_actor_sled_record {
inline constexpr uint16_t kClassId = 10700;
inline constexpr size_t kHornSampleOffset = 0x52c;
inline constexpr size_t kSize = 0x550;
} // namespace main_actor_sled_record
