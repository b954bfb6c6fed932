#pragma once

#include "platform/audio/Mixer.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace platform {

// The PCM data of a buffer and its duplicates, as floats in [-1, 1), frames interleaved.
struct SampleData {
    std::vector<float> samples;
    std::uint16_t channels = 1;
    std::uint32_t rate = 0;
    std::size_t frames = 0;
};

// One playing position on shared data; its fields are guarded by the mixer's voice lock.
struct VoiceState {
    std::shared_ptr<const SampleData> data;
    double position = 0.0;
    bool playing = false;
    bool looping = false;
    std::int32_t volume = kVolumeFull;
    std::int32_t pan = 0;
    std::uint32_t frequency = kFrequencyOriginal;
};

// What the mixer and its buffers share; it outlives whichever of them goes last.
struct MixerState {
    explicit MixerState(std::uint32_t rate) : outputRate(rate) {}

    const std::uint32_t outputRate;
    std::atomic<bool> muted{false};
    std::atomic<std::uint32_t> lineLeft{kLineMaximum};
    std::atomic<std::uint32_t> lineRight{kLineMaximum};

    // Guards voices and every voice's fields.
    std::mutex voiceLock;
    std::vector<VoiceState*> voices;

    // Guards the music source, its number and the scratch buffer.
    std::mutex musicLock;
    std::unique_ptr<MusicSource> music;
    std::uint64_t musicStream = 0;
    std::uint64_t lastStream = 0;
    std::vector<float> musicScratch;
};

} // namespace platform
