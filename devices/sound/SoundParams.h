#pragma once

#include "foundation/util/ByteView.h"

#include <cstdint>
#include <string>

// Bits of SoundParams::flags; the others carry nothing.
inline constexpr uint32_t kSoundLoops = 1u << 0;
inline constexpr uint32_t kSoundPositional = 1u << 2;
inline constexpr uint32_t kSoundOwnDistanceFactor = 1u << 3;
inline constexpr uint32_t kSoundExclusive = 1u << 5;
inline constexpr uint32_t kSoundSubtractRadius = 1u << 6;

// The sound-effects manager's volume groups.
inline constexpr int16_t kSoundVolumeGroupCount = 64;

// The parameter block of a sample descriptor (layout in SampleDescriptorRecord.h).
struct SoundParams {
    uint32_t flags = 0;
    uint32_t sampleId = 0;
    float volume = 1.0f;
    float frequency = 0.0f;
    float distanceFactor = 1.0f;
    uint16_t exclusiveGroup = 0;
    int16_t volumeGroup = 0;
    float radius = 0.0f;

    bool Has(uint32_t flag) const { return (flags & flag) != 0; }

    // The block of a descriptor record; false with the reason when the record is too short or its volume
    // group is none of the manager's.
    static bool FromRecord(ByteView record, SoundParams& out, std::string& error);
};
