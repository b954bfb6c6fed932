#pragma once

#include "core/component/Interfaces.h"

#include <cstdint>

inline constexpr uint32_t IRVSFXManagerId = 0x2050700;

// The parameter block of a sample descriptor (the sound library defines it).
struct SoundParams;

// The owner of a sound's voices: the address of its sound instance.
using SoundHandle = uintptr_t;

// The sound-effects manager (component SFXManagerId): plays sound samples on a fixed table of channels, by
// handle. Sounds are placed with pointers to three floats that their owners keep alive while they are set.
// The bodies given here are those of a manager without sound: it plays nothing and every getter gives 0.
class IRVSFXManager : public IRVClient {
public:
    // Stops every channel's voice, resets the table and uses n channels.
    virtual void SetChannelCount(int16_t n) { (void)n; }
    virtual void SetMasterVolume(float volume) { (void)volume; }
    virtual float GetMasterVolume() { return 0.0f; }
    // The volume argument is not used: the volume comes from the parameters and the placement.
    virtual void Play(const SoundParams* params, SoundHandle handle, float volume, float frequency,
                      const float* position) {
        (void)params, (void)handle, (void)volume, (void)frequency, (void)position;
    }
    virtual void Stop(SoundHandle handle) { (void)handle; }
    virtual void SetFrequency(float hertz, SoundHandle handle) { (void)hertz, (void)handle; }
    // Pan 0..1, 0.5 the centre.
    virtual void SetPan(float pan, SoundHandle handle) { (void)pan, (void)handle; }
    virtual void SetVolume(float volume, SoundHandle handle) { (void)volume, (void)handle; }
    virtual float GetFrequency(SoundHandle handle) { return (void)handle, 0.0f; }
    virtual float GetPan(SoundHandle handle) { return (void)handle, 0.0f; }
    virtual float GetVolume(SoundHandle handle) { return (void)handle, 0.0f; }
    virtual int32_t IsPlaying(SoundHandle handle) { return (void)handle, 0; }
    // The point distances are measured from (the player); null clears it.
    virtual void SetHearingPosition(const float* position) { (void)position; }
    // The direction pan is measured against, and the camera position the direction to a sound is taken from.
    virtual void SetListenerAxis(const float* axis) { (void)axis; }
    virtual void SetListenerPosition(const float* position) { (void)position; }
    // The listener position as last set, so that an owner clears only its own.
    virtual const float* GetListenerPosition() { return nullptr; }
    virtual int32_t HasHearingPosition() { return 0; }
    virtual void SetPosition(const float* position, SoundHandle handle) { (void)position, (void)handle; }
    virtual void StopAllChannels() {}
    // Groups 0..63; group 0 holds the game's sounds.
    virtual void SetGroupVolumeScale(int16_t group, float scale) = 0;
    virtual float GetGroupVolumeScale(int16_t group) { return (void)group, 0.0f; }
    // Deletes the loaded sample with this id and frees the channels that play it.
    virtual void DropSample(uint32_t sampleId) { (void)sampleId; }
    // Attaches the sound output; called once by the program entry before the components are initialised.
    virtual void Init() = 0;
    // World units to sound units: each component x 0.0001.
    virtual void ScaleToSoundUnits(float* vector) { (void)vector; }
    // Every group scale back to 1.0 and every row cleared; no voice is stopped.
    virtual void ResetChannels() {}
    // Refreshes volume and pan of every playing channel; runs on each RenderMessage.
    virtual void Update() {}
    virtual int16_t FindChannel(SoundHandle handle) { return (void)handle, -1; }
    virtual int16_t FindFreeChannel() { return -1; }
    virtual int16_t StealChannel(const float* position, const SoundParams* params) {
        return (void)position, (void)params, -1;
    }
    virtual void ComputeVolumePan(float* volume, float* pan, const float* position,
                                  const SoundParams* params) {
        (void)position, (void)params;
        *volume = 0.0f;
        *pan = 0.5f;
    }
};
