#pragma once

#include "tools/archive/RecordBuilder.h"

#include <cstdint>

// Record builder of the sound library's sample descriptor (resource type 1000).
namespace archive {

inline constexpr int16_t SampleDescriptorTypeId = 1000;

struct SampleDescriptorFields {
    uint32_t flags = 0;
    uint32_t sampleId = 0;
    float volume = 1.0f;
    float frequency = 44100.0f;
    float distanceFactor = 1.0f;
    uint16_t exclusiveGroup = 0;
    int16_t volumeGroup = 0;
    float radius = 0.0f;
};

// {behaviour, u32 flags, u32 sample id, 4, f32 volume, 4, f32 frequency, f32 distance factor, 4, u16
// exclusive group, i16 volume group, f32 radius}; the words not read hold 0xFFFFFFFF.
RecordBuilder SampleDescriptorRecord(const SampleDescriptorFields& fields);

} // namespace archive
