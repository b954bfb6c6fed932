#pragma once

#include "devices/sound/DirectSoundSample.h"

#include <cstddef>
#include <memory>

// The process-wide list of the loaded sound samples, in the order received.
class SampleList {
public:
    static void Append(std::unique_ptr<CDirectSoundSample> sample);
    // The first sample with this id, or null.
    static CDirectSoundSample* Find(uint32_t sampleId);
    // Takes the first sample with this id out of the list; null when there is none.
    static std::unique_ptr<CDirectSoundSample> Remove(uint32_t sampleId);
    // Deletes every sample.
    static void Clear();
    static size_t GetCount();
};
