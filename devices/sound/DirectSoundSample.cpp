/*
 * Turns a WAVE image into a mixer buffer and plays it on several voices at once. CreateBuffer must
 * succeed before PlayVoice can start anything, since voice 0's buffer is the source of the
 * duplicates for the other voices. PlayVoice first reclaims voices whose buffers have stopped,
 * then records the handle as the owner through which later calls find the voice. Owner 0 marks a
 * free voice. Each voice keeps the values as the caller gave them, while its buffer gets the
 * converted ones.
 */
#include "devices/sound/DirectSoundSample.h"

#include "foundation/util/Trace.h"
#include "platform/audio/WaveImage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

// imageSize_ is declared before image_, so it is initialised while the parameter still holds the
// pointer. Swapping the two members would make the test see a moved-from null and store 0.
CDirectSoundSample::CDirectSoundSample(uint32_t sampleId, std::unique_ptr<uint8_t[]> image,
                                       uint32_t imageSize)
    : sampleId_(sampleId), imageSize_(image ? imageSize : 0), image_(std::move(image)) {}

bool CDirectSoundSample::CreateBuffer(platform::Mixer* mixer) {
    // Moved into a local so that every return below frees the image.
    const std::unique_ptr<uint8_t[]> image = std::move(image_);
    if (!mixer) {
        return false;
    }
    platform::WaveImage wave;
    std::string error;
    if (!platform::ParseWaveImage(image.get(), imageSize_, wave, error)) {
        TraceFormat("CDirectSoundSample: sample %u: %s\n", sampleId_, error.c_str());
        return false;
    }
    voices_[0].buffer = mixer->CreateBuffer(wave.format, image.get() + wave.dataOffset, wave.dataSize);
    if (!voices_[0].buffer) {
        TraceFormat(
            "CDirectSoundSample: sample %u: format %u, %u channels, %u bits, %u Hz cannot be played\n",
            sampleId_, wave.format.formatTag, wave.format.channels, wave.format.bitsPerSample,
            wave.format.samplesPerSecond);
        return false;
    }
    return true;
}

bool CDirectSoundSample::PlayVoice(SoundHandle handle, float volume, float frequency, float pan, bool loop) {
    if (!voices_[0].buffer) {
        return false;
    }
    // Reclaims voices that ran out by themselves, as nothing clears their flag when the sound
    // ends. Duplicates are released, but voice 0 keeps its buffer for later Duplicate calls.
    for (size_t i = 0; i < kVoiceCount; ++i) {
        Voice& voice = voices_[i];
        if (voice.buffer && (voice.buffer->GetStatus() & platform::kBufferPlaying)) {
            continue;
        }
        if (i > 0) {
            voice.buffer.reset();
        }
        voice.owner = 0;
        voice.playing = false;
    }
    for (size_t i = 0; i < kVoiceCount; ++i) {
        Voice& voice = voices_[i];
        if (voice.playing) {
            continue;
        }
        if (i > 0) {
            voice.buffer = voices_[0].buffer->Duplicate();
        }
        voice.volume = volume;
        voice.pan = pan;
        voice.frequency = frequency;
        voice.buffer->SetVolume(ToBufferVolume(volume));
        voice.buffer->SetFrequency(ToBufferFrequency(frequency));
        voice.buffer->SetPan(ToBufferPan(pan));
        voice.buffer->Play(loop);
        voice.playing = true;
        voice.owner = handle;
        return true;
    }
    return true;
}

void CDirectSoundSample::StopVoice(SoundHandle handle, bool loop) {
    if (handle == kAllVoices) {
        for (Voice& voice : voices_) {
            if (voice.buffer && voice.playing) {
                Stop(voice, loop);
            }
        }
        return;
    }
    // Counts from voice 7 down to 0; testing before the decrement ends the loop without using a
    // wrapped index. Going backwards, it stops the highest voice of a handle that owns several,
    // whereas FindVoice gives the lowest.
    for (size_t i = kVoiceCount; i-- > 0;) {
        Voice& voice = voices_[i];
        if (voice.owner == handle) {
            if (voice.buffer && voice.playing) {
                Stop(voice, loop);
            }
            return;
        }
    }
}

void CDirectSoundSample::Stop(Voice& voice, bool loop) {
    voice.owner = 0;
    voice.playing = false;
    voice.buffer->Stop();
    if (loop) {
        voice.buffer->SetPosition(0);
    }
}

// Asks the buffer, not the playing flag, which stays true after a one-shot sound ends until the
// next PlayVoice clears it.
bool CDirectSoundSample::IsVoicePlaying(SoundHandle handle) const {
    const Voice* voice = FindVoice(handle);
    return voice && voice->buffer && (voice->buffer->GetStatus() & platform::kBufferPlaying);
}

void CDirectSoundSample::SetVoiceVolume(SoundHandle handle, float volume) {
    if (Voice* voice = FindVoice(handle)) {
        // The unconverted value is stored, so the getter returns what was set rather than
        // hundredths of a decibel.
        voice->volume = volume;
        if (voice->buffer) {
            voice->buffer->SetVolume(ToBufferVolume(volume));
        }
    }
}

void CDirectSoundSample::SetVoicePan(SoundHandle handle, float pan) {
    if (Voice* voice = FindVoice(handle)) {
        voice->pan = pan;
        if (voice->buffer) {
            voice->buffer->SetPan(ToBufferPan(pan));
        }
    }
}

void CDirectSoundSample::SetVoiceFrequency(SoundHandle handle, float hertz) {
    if (Voice* voice = FindVoice(handle)) {
        voice->frequency = hertz;
        if (voice->buffer) {
            voice->buffer->SetFrequency(ToBufferFrequency(hertz));
        }
    }
}

float CDirectSoundSample::GetVoiceVolume(SoundHandle handle) const {
    const Voice* voice = FindVoice(handle);
    return voice ? voice->volume : 0.0f;
}

float CDirectSoundSample::GetVoicePan(SoundHandle handle) const {
    const Voice* voice = FindVoice(handle);
    return voice ? voice->pan : 0.0f;
}

float CDirectSoundSample::GetVoiceFrequency(SoundHandle handle) const {
    const Voice* voice = FindVoice(handle);
    return voice ? voice->frequency : 0.0f;
}

const CDirectSoundSample::Voice* CDirectSoundSample::FindVoice(SoundHandle handle) const {
    for (const Voice& voice : voices_) {
        if (voice.owner == handle) {
            return &voice;
        }
    }
    return nullptr;
}

CDirectSoundSample::Voice* CDirectSoundSample::FindVoice(SoundHandle handle) {
    // as_const selects the const overload; without it this method would call itself forever.
    // Casting const away is valid because this object is not const here.
    return const_cast<Voice*>(std::as_const(*this).FindVoice(handle));
}

int32_t CDirectSoundSample::ToBufferVolume(float volume) {
    // Zero needs its own case, since the formula would give only -2500 for it. A volume of 0.5
    // gives -1250, and 1.0 or more gives full volume.
    if (volume == 0.0f || std::isnan(volume)) {
        return platform::kVolumeSilent;
    }
    const float hundredths = (volume - 1.0f) * 2500.0f;
    if (!(hundredths < 0.0f)) {
        return platform::kVolumeFull;
    }
    if (hundredths <= static_cast<float>(platform::kVolumeSilent)) {
        return platform::kVolumeSilent;
    }
    return static_cast<int32_t>(hundredths);
}

int32_t CDirectSoundSample::ToBufferPan(float pan) {
    const float hundredths = (pan - 0.5f) * 2.0f;
    // NaN would pass through clamp, and converting it to an integer is undefined.
    if (std::isnan(hundredths)) {
        return 0;
    }
    return static_cast<int32_t>(std::clamp(hundredths, static_cast<float>(platform::kPanLeft),
                                           static_cast<float>(platform::kPanRight)));
}

uint32_t CDirectSoundSample::ToBufferFrequency(float hertz) {
    if (!std::isfinite(hertz) || hertz < 0.0f) {
        return platform::kFrequencyOriginal;
    }
    // Limited before the cast, because converting a float beyond the range of uint32_t is
    // undefined.
    if (hertz >= static_cast<float>(platform::kFrequencyMaximum)) {
        return platform::kFrequencyMaximum;
    }
    return static_cast<uint32_t>(hertz);
}
