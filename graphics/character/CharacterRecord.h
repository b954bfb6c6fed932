#pragma once

#include <cstddef>
#include <cstdint>

// The character record that character visuals and game objects embed: {behaviour, u32, i32 part-set count,
// i32 part count, u32 part-set table offset, i32 current set, f32 phase, u32 pose array offset}, offsets from
// the record start. Part sets {u32 present, u32 owner, u32 flags (bit 0 looping), f32 duration, Vector3,
// BoundingBox, u32 part array offset from the set's start}; parts {u32, u32 instance, reference to the
// transformation, u32, reference to the visual, u32 low bits, u32 high bits, u32 collision box offset from
// the part's start (0 = none)}; a collision box is a BoundingBox. Absent part sets have no parts. The pose
// array holds one run-time pose per part.
inline constexpr size_t kCharacterRecordSize = 32;
inline constexpr size_t kCharacterSetCountOffset = 8;
inline constexpr size_t kCharacterPartCountOffset = 12;
inline constexpr size_t kCharacterSetTableOffset = 16;
inline constexpr size_t kCharacterCurrentSetOffset = 20;
inline constexpr size_t kCharacterPhaseOffset = 24;
inline constexpr size_t kCharacterPoseArrayOffset = 28;

static_assert(kCharacterPoseArrayOffset + 4 == kCharacterRecordSize);

inline constexpr size_t kCharacterPoseSize = 48;
inline constexpr size_t kCharacterBoxSize = 24;

inline constexpr size_t kCharacterPartSetSize = 56;
inline constexpr size_t kCharacterPartSetPresentOffset = 0;
inline constexpr size_t kCharacterPartSetFlagsOffset = 8;
inline constexpr size_t kCharacterPartSetDurationOffset = 12;
inline constexpr size_t kCharacterPartSetVectorOffset = 16;
inline constexpr size_t kCharacterPartSetBoxOffset = 28;
inline constexpr size_t kCharacterPartSetPartArrayOffset = 52;

static_assert(kCharacterPartSetBoxOffset + kCharacterBoxSize == kCharacterPartSetPartArrayOffset);
static_assert(kCharacterPartSetPartArrayOffset + 4 == kCharacterPartSetSize);

inline constexpr size_t kCharacterPartSize = 32;
inline constexpr size_t kCharacterPartTransformationOffset = 8;
inline constexpr size_t kCharacterPartVisualOffset = 16;
inline constexpr size_t kCharacterPartBitsLowOffset = 20;
inline constexpr size_t kCharacterPartBitsHighOffset = 24;
inline constexpr size_t kCharacterPartBoxOffset = 28;

static_assert(kCharacterPartBoxOffset + 4 == kCharacterPartSize);
