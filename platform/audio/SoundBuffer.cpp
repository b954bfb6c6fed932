/*
 * Controls one voice on shared sample data. The constructor lists a raw pointer to the buffer's
 * VoiceState in the shared MixerState and the destructor takes it out again. In between, the
 * methods change or read the voice's play state under voiceLock; no sound is produced here.
 */
#include "platform/audio/MixerState.h"

#include <algorithm>

namespace platform {

SoundBuffer::SoundBuffer(std::shared_ptr<MixerState> mixer, std::unique_ptr<VoiceState> voice)
    : mixer_(std::move(mixer)), voice_(std::move(voice)) {
    std::lock_guard lock(mixer_->voiceLock);
    mixer_->voices.push_back(voice_.get());
}

SoundBuffer::~SoundBuffer() {
    // The pointer leaves the list before voice_ is freed, and the lock ends with this body, before
    // mixer_ can release the mutex.
    std::lock_guard lock(mixer_->voiceLock);
    std::erase(mixer_->voices, voice_.get());
}

std::unique_ptr<SoundBuffer> SoundBuffer::Duplicate() const {
    auto copy = std::make_unique<VoiceState>();
    {
        // The lock must end with this block: the constructor called below takes voiceLock again,
        // and std::mutex is not recursive.
        std::lock_guard lock(mixer_->voiceLock);
        copy->data = voice_->data;
        copy->volume = voice_->volume;
        copy->pan = voice_->pan;
        copy->frequency = voice_->frequency;
    }
    return std::unique_ptr<SoundBuffer>(new SoundBuffer(mixer_, std::move(copy)));
}

// Leaves the position alone, so calling it on a sound that is already playing changes only its
// looping.
void SoundBuffer::Play(bool loop) {
    std::lock_guard lock(mixer_->voiceLock);
    voice_->playing = true;
    voice_->looping = loop;
}

void SoundBuffer::Stop() {
    std::lock_guard lock(mixer_->voiceLock);
    voice_->playing = false;
}

std::uint32_t SoundBuffer::GetStatus() const {
    std::lock_guard lock(mixer_->voiceLock);
    // looping keeps its value after Stop, so playing is tested first.
    if (!voice_->playing) {
        return 0;
    }
    return voice_->looping ? kBufferPlaying | kBufferLooping : kBufferPlaying;
}

void SoundBuffer::SetVolume(std::int32_t hundredths) {
    std::lock_guard lock(mixer_->voiceLock);
    voice_->volume = std::clamp(hundredths, kVolumeSilent, kVolumeFull);
}

void SoundBuffer::SetPan(std::int32_t hundredths) {
    std::lock_guard lock(mixer_->voiceLock);
    voice_->pan = std::clamp(hundredths, kPanLeft, kPanRight);
}

void SoundBuffer::SetFrequency(std::uint32_t hertz) {
    std::lock_guard lock(mixer_->voiceLock);
    // 0 passes unclamped because it selects the sound's own rate; 50 becomes 100.
    voice_->frequency =
        hertz == kFrequencyOriginal ? hertz : std::clamp(hertz, kFrequencyMinimum, kFrequencyMaximum);
}

std::int32_t SoundBuffer::GetVolume() const {
    std::lock_guard lock(mixer_->voiceLock);
    return voice_->volume;
}

std::int32_t SoundBuffer::GetPan() const {
    std::lock_guard lock(mixer_->voiceLock);
    return voice_->pan;
}

std::uint32_t SoundBuffer::GetFrequency() const {
    std::lock_guard lock(mixer_->voiceLock);
    return voice_->frequency;
}

void SoundBuffer::SetPosition(std::uint32_t frame) {
    std::lock_guard lock(mixer_->voiceLock);
    voice_->position = frame < voice_->data->frames ? frame : 0.0;
}

std::uint32_t SoundBuffer::GetPosition() const {
    std::lock_guard lock(mixer_->voiceLock);
    // The position can lie between two frames; 12.75 gives 12.
    return static_cast<std::uint32_t>(voice_->position);
}

std::uint32_t SoundBuffer::GetFrameCount() const {
    return static_cast<std::uint32_t>(voice_->data->frames);
}

} // namespace platform
