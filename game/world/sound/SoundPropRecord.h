#pragma once

#include <cstddef>
#include <cstdint>

// The stored records of the two sound props.
namespace speaker_record {
inline constexpr uint16_t kClassId = 10500;
inline constexpr size_t kPlacementOffset = 0x04; // reference to a transformation, required
inline constexpr size_t kSampleOffset = 0x08;    // reference to a sample descriptor
inline constexpr size_t kLoopOffset = 0x0c;      // i32, nonzero: play again whenever it has ended
inline constexpr size_t kActiveOffset = 0x10;    // i32, nonzero: starts active
inline constexpr size_t kSoundInstanceOffset = 0x18;
inline constexpr size_t kClientInfoOffset = 0x34;
inline constexpr size_t kSize = 0x5c;
static_assert(kClientInfoOffset + 40 == kSize);
} // namespace speaker_record

namespace loud_speaker_record {
inline constexpr uint16_t kClassId = 10501;
inline constexpr size_t kTrackOffset = 0x14;    // reference to a transformation, required
inline constexpr size_t kSequenceOffset = 0x1c; // 20-byte sound sequence, cue times are loop phases
inline constexpr size_t kLoopRampOffset = 0x34; // 20-byte phase ramp, its duration the loop time
inline constexpr size_t kTransformOffset = 0x48;
inline constexpr size_t kIdOffset = 0x78;
inline constexpr size_t kClientInfoOffset = 0x7c;
inline constexpr size_t kSize = 0xa4;
static_assert(kClientInfoOffset + 40 == kSize);
} // namespace loud_speaker_record
