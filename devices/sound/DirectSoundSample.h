#pragma once

#include "core/app/SFXManagerInterface.h"
#include "platform/audio/Mixer.h"

#include <array>
#include <cstdint>
#include <memory>

// The owner that StopVoice takes for every voice.
inline constexpr SoundHandle kAllVoices = ~SoundHandle{0};

// The audio of one sample id: a RIFF WAVE image turned into a static buffer of the mixer, played on up to
// eight voices at once. Voice 0 holds the buffer, voices 1 to 7 duplicates made when they start. Every voice
// operation names the voice by its owner, the handle that started it.
class CDirectSoundSample {
public:
    static constexpr size_t kVoiceCount = 8;

    // The sample owns the image from now on.
    CDirectSoundSample(uint32_t sampleId, std::unique_ptr<uint8_t[]> image, uint32_t imageSize);
    CDirectSoundSample(const CDirectSoundSample&) = delete;
    CDirectSoundSample& operator=(const CDirectSoundSample&) = delete;

    // Parses the image and makes voice 0's buffer on the mixer; the image is freed either way. False (the
    // sample stays silent) without a mixer, or when the image is no WAVE image of PCM data it can play.
    bool CreateBuffer(platform::Mixer* mixer);

    uint32_t GetSampleId() const { return sampleId_; }

    // Starts a voice for handle on the first free voice, from its buffer's current position (a duplicate
    // starts at 0). False without a buffer; true also when all voices are busy and nothing was started.
    bool PlayVoice(SoundHandle handle, float volume, float frequency, float pan, bool loop);
    // Stops the last voice that handle started (every voice for kAllVoices); a looping sound goes back to
    // its start.
    void StopVoice(SoundHandle handle, bool loop);
    bool IsVoicePlaying(SoundHandle handle) const;

    // The first voice of handle; the getters give 0.0 when handle has none.
    void SetVoiceVolume(SoundHandle handle, float volume);
    void SetVoicePan(SoundHandle handle, float pan);
    void SetVoiceFrequency(SoundHandle handle, float hertz);
    float GetVoiceVolume(SoundHandle handle) const;
    float GetVoicePan(SoundHandle handle) const;
    float GetVoiceFrequency(SoundHandle handle) const;

    // Volume 0..1 to hundredths of a decibel: 0.0 gives -10000, v gives (v - 1) x 2500 truncated, within
    // -10000..0. Pan 0..1 gives (pan - 0.5) x 2, truncated. Hertz truncated; a negative or non-finite value
    // gives the sample's own rate.
    static int32_t ToBufferVolume(float volume);
    static int32_t ToBufferPan(float pan);
    static uint32_t ToBufferFrequency(float hertz);

private:
    struct Voice {
        SoundHandle owner = 0;
        std::unique_ptr<platform::SoundBuffer> buffer;
        bool playing = false;
        float volume = 0.0f;
        float pan = 0.0f;
        float frequency = 0.0f;
    };

    const Voice* FindVoice(SoundHandle handle) const;
    Voice* FindVoice(SoundHandle handle);
    static void Stop(Voice& voice, bool loop);

    uint32_t sampleId_;
    uint32_t imageSize_;
    std::unique_ptr<uint8_t[]> image_;
    std::array<Voice, kVoiceCount> voices_;
};
