/*
 * Mixes one music source and any number of sound buffers into interleaved stereo floats.
 * CreateBuffer converts PCM once into float samples, and Mix adds the music, then each playing
 * voice, and clamps the sum. Everything lives in a state shared with the buffers; the music and
 * the voices have a lock each, and Mix takes them one after the other, never both.
 */
#include "platform/audio/MixerState.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Hundredths of a decibel to a factor: 0 gives 1.0 and -2000 gives 0.1.
float Amplitude(std::int32_t hundredths) {
    return hundredths <= kVolumeSilent ? 0.0f : static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

// The block size must match the other fields, such as 2 * 16 / 8 = 4 for 16-bit stereo, because
// ConvertPcm divides by it and relies on it for its reads.
bool IsPlayablePcm(const WaveFormat& format) {
    return format.formatTag == WaveFormat::kPcmTag && (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) &&
           format.blockAlign == format.channels * format.bitsPerSample / 8 &&
           format.samplesPerSecond >= kFrequencyMinimum && format.samplesPerSecond <= kFrequencyMaximum;
}

std::shared_ptr<const SampleData> ConvertPcm(const WaveFormat& format, const std::uint8_t* data,
                                             std::size_t size) {
    auto converted = std::make_shared<SampleData>();
    converted->channels = format.channels;
    converted->rate = format.samplesPerSecond;
    // An incomplete frame at the end is dropped: 10 bytes in blocks of 4 are 2 frames.
    converted->frames = size / format.blockAlign;
    const std::size_t count = converted->frames * format.channels;
    converted->samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (format.bitsPerSample == 8) {
            // 8-bit samples are unsigned around 128, so 0 becomes -1.0 and 128 silence; 16-bit
            // samples are signed.
            converted->samples[i] = (data[i] - 128) / 128.0f;
        } else {
            const auto value = static_cast<std::int16_t>(data[2 * i] | data[2 * i + 1] << 8);
            converted->samples[i] = value / 32768.0f;
        }
    }
    return converted;
}

// Adds the voice's next frames to out and moves its position on; a one-shot voice that reaches its end
// stops there and goes back to 0.
void MixVoice(VoiceState& voice, float* out, std::size_t frames, std::uint32_t outputRate, bool muted) {
    const SampleData& data = *voice.data;
    const float level = muted ? 0.0f : Amplitude(voice.volume);
    // Panning only lowers the opposite side: a positive pan quiets the left, a negative one the
    // right.
    const float left = level * (voice.pan > 0 ? Amplitude(-voice.pan) : 1.0f);
    const float right = level * (voice.pan < 0 ? Amplitude(voice.pan) : 1.0f);
    const double rate = voice.frequency == kFrequencyOriginal ? data.rate : voice.frequency;
    // Source frames per output frame: a 22050 Hz sound at 44100 Hz output moves on by 0.5 and is
    // interpolated in between. The position stays below the frame count at the top of the loop,
    // which keeps the index in range.
    const double step = rate / outputRate;
    const double end = static_cast<double>(data.frames);
    const float* samples = data.samples.data();
    double position = voice.position;
    for (std::size_t f = 0; f < frames; ++f) {
        const auto i = static_cast<std::size_t>(position);
        const auto fraction = static_cast<float>(position - static_cast<double>(i));
        std::size_t next = i + 1;
        if (next >= data.frames) {
            // A looping voice blends its last frame into its first; a one-shot voice holds the
            // last frame.
            next = voice.looping ? 0 : i;
        }
        if (data.channels == 1) {
            const float x = samples[i] + (samples[next] - samples[i]) * fraction;
            out[2 * f] += x * left;
            out[2 * f + 1] += x * right;
        } else {
            const float l = samples[2 * i] + (samples[2 * next] - samples[2 * i]) * fraction;
            const float r = samples[2 * i + 1] + (samples[2 * next + 1] - samples[2 * i + 1]) * fraction;
            out[2 * f] += l * left;
            out[2 * f + 1] += r * right;
        }
        position += step;
        if (position >= end) {
            if (!voice.looping) {
                voice.playing = false;
                position = 0.0;
                break;
            }
            // A remainder and not one subtraction, as a step can be longer than the whole sound:
            // 10.5 in 4 frames goes on at 2.5.
            position = std::fmod(position, end);
        }
    }
    voice.position = position;
}

} // namespace

// At least 1, because MixVoice divides by the rate.
Mixer::Mixer(std::uint32_t outputRate) : state_(std::make_shared<MixerState>(std::max(outputRate, 1u))) {}

Mixer::~Mixer() {
    // Buffers share the state and can keep it alive after the mixer, so the music is dropped here
    // explicitly.
    SetMusic(nullptr);
}

std::uint32_t Mixer::GetOutputRate() const {
    return state_->outputRate;
}

std::unique_ptr<SoundBuffer> Mixer::CreateBuffer(const WaveFormat& format, const std::uint8_t* data,
                                                 std::size_t size) {
    // The format check comes before the division, as it rules out a block size of 0. At least one
    // whole frame is needed, since MixVoice reads frame 0 without asking.
    if (!data || !IsPlayablePcm(format) || size / format.blockAlign == 0) {
        return nullptr;
    }
    auto voice = std::make_unique<VoiceState>();
    voice->data = ConvertPcm(format, data, size);
    return std::unique_ptr<SoundBuffer>(new SoundBuffer(state_, std::move(voice)));
}

void Mixer::SetEffectsMuted(bool muted) {
    state_->muted = muted;
}

bool Mixer::IsEffectsMuted() const {
    return state_->muted;
}

// A replaced source is destroyed after the lock is released, so the audio thread never waits for that.
std::uint64_t Mixer::SetMusic(std::unique_ptr<MusicSource> music) {
    std::lock_guard lock(state_->musicLock);
    // Each source gets a new number, so an old number cannot stop a later source; 0 means no
    // music.
    state_->musicStream = music ? ++state_->lastStream : 0;
    state_->music.swap(music);
    return state_->musicStream;
}

void Mixer::StopMusic(std::uint64_t stream) {
    // Declared before the lock so that it is destroyed after the unlock.
    std::unique_ptr<MusicSource> stopped;
    std::lock_guard lock(state_->musicLock);
    // An outdated number, from music that has ended or been replaced, does nothing.
    if (stream != 0 && stream == state_->musicStream) {
        stopped = std::move(state_->music);
        state_->musicStream = 0;
    }
}

bool Mixer::HasMusic() const {
    std::lock_guard lock(state_->musicLock);
    return state_->music != nullptr;
}

void Mixer::SetCdLine(const LineValues& values) {
    state_->lineLeft = std::min(values[0], kLineMaximum);
    state_->lineRight = std::min(values[1], kLineMaximum);
}

LineValues Mixer::GetCdLine() const {
    return {state_->lineLeft.load(), state_->lineRight.load()};
}

void Mixer::Mix(float* out, std::size_t frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    MixMusic(out, frames);
    {
        std::lock_guard lock(state_->voiceLock);
        // Read once for all voices. Muted voices are still mixed at level 0, so they keep moving
        // on and end on time.
        const bool muted = state_->muted;
        for (VoiceState* voice : state_->voices) {
            if (voice->playing) {
                MixVoice(*voice, out, frames, state_->outputRate, muted);
            }
        }
    }
    // Clamped only after everything is added, so loud parts can cancel out first.
    std::for_each(out, out + 2 * frames, [](float& sample) { sample = std::clamp(sample, -1.0f, 1.0f); });
}

void Mixer::MixMusic(float* out, std::size_t frames) {
    // Outlives the inner block, so an ended source is destroyed without the lock held.
    std::unique_ptr<MusicSource> ended;
    {
        std::lock_guard lock(state_->musicLock);
        if (!state_->music) {
            return;
        }
        std::vector<float>& scratch = state_->musicScratch;
        scratch.resize(2 * frames);
        const std::size_t got = std::min(state_->music->Read(scratch.data(), frames), frames);
        // A short read means the music is over; the frames it did deliver are still mixed below.
        if (got < frames) {
            ended = std::move(state_->music);
            state_->musicStream = 0;
        }
        // Scales each side's line volume to 0..1; it applies to the music only.
        const float left = static_cast<float>(state_->lineLeft.load()) / kLineMaximum;
        const float right = static_cast<float>(state_->lineRight.load()) / kLineMaximum;
        for (std::size_t f = 0; f < got; ++f) {
            out[2 * f] += scratch[2 * f] * left;
            out[2 * f + 1] += scratch[2 * f + 1] * right;
        }
    }
}

} // namespace platform
