#pragma once

#include <cstdint>
#include <memory>

// Where received sound samples go: the sound library, which implements it. The program installs it at
// start-up; without one, received samples are dropped.
class ISampleSink {
public:
    virtual ~ISampleSink() = default;
    // Drops the loaded sample with this id, if there is one (the sound-effects manager's DropSample).
    virtual void DropSample(uint32_t sampleId) = 0;
    // Makes a sound sample of a RIFF WAVE image of imageSize bytes, which it takes over, creates its sound
    // buffer and appends it to SampleList.
    virtual void AddSample(uint32_t sampleId, std::unique_ptr<uint8_t[]> image, uint32_t imageSize) = 0;
};

void SetSampleSink(ISampleSink* sink);
ISampleSink* GetSampleSink();
