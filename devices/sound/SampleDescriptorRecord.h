#pragma once

#include <cstddef>
#include <cstdint>

// Resource type 1000, the sample descriptor: {behaviour, then its parameter block: u32 flags, u32 sample id,
// 4 not read, f32 volume, 4 not read, f32 frequency, f32 distance factor, 4 not read, u16 exclusive group,
// i16 volume group, f32 radius}.
inline constexpr int16_t SampleDescriptorTypeId = 1000;

inline constexpr size_t kSampleDescriptorRecordSize = 0x2C;
inline constexpr size_t kSampleDescriptorFlagsOffset = 0x04;
inline constexpr size_t kSampleDescriptorSampleIdOffset = 0x08;
inline constexpr size_t kSampleDescriptorVolumeOffset = 0x10;
inline constexpr size_t kSampleDescriptorFrequencyOffset = 0x18;
inline constexpr size_t kSampleDescriptorDistanceFactorOffset = 0x1C;
inline constexpr size_t kSampleDescriptorExclusiveGroupOffset = 0x24;
inline constexpr size_t kSampleDescriptorVolumeGroupOffset = 0x26;
inline constexpr size_t kSampleDescriptorRadiusOffset = 0x28;

static_assert(kSampleDescriptorRadiusOffset + 4 == kSampleDescriptorRecordSize);
