#pragma once

#include "devices/sound/SampleDescriptorRecord.h"
#include "tools/archive/RecordBuilder.h"

#include <cstdint>

// Record builder of the sound library's sample descriptor (resource type 1000).
namespace archive {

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

// The sample descriptor (layout in SampleDescriptorRecord.h); the words not read hold 0xFFFFFFFF.
RecordBuilder SampleDescriptorRecord(const SampleDescriptorFields& fields);

} // namespace archive
