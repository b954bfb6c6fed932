#pragma once

#include "core/component/Interfaces.h"

#include <cstdint>

struct SoundParams;
class CSampleDescriptor;

// A playable sound, held by the objects that make it.
class IRVSoundInstance : public IRVClient {
public:
    // Starts (or restarts) the bound sound.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // Nonzero while its channel plays.
    virtual int32_t IsPlaying() = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetFrequency(float hertz) = 0;
    virtual float GetVolume() = 0;
    virtual float GetFrequency() = 0;
    // The sound follows the three floats at position while it plays; the owner keeps them alive.
    virtual void SetPosition(const float* position) = 0;
};

// A sound instance bound to a descriptor's parameters. It forwards every operation to the sound-effects
// manager, its own address being the handle, so it never moves or is copied. An unbound instance plays
// nothing. Destroying it stops its sound.
class CSoundInstance final : public IRVSoundInstance {
public:
    CSoundInstance() = default;
    explicit CSoundInstance(const SoundParams* params);
    // Null leaves the instance unbound.
    explicit CSoundInstance(const CSampleDescriptor* descriptor);
    ~CSoundInstance() override;
    CSoundInstance(const CSoundInstance&) = delete;
    CSoundInstance& operator=(const CSoundInstance&) = delete;

    // Binds to the descriptor's parameters (null: unbound) with their volume and frequency, not started and
    // without a position.
    void Bind(const CSampleDescriptor* descriptor);
    const SoundParams* GetParams() const { return params_; }
    // Set when a looping sound was played, cleared by Stop; nothing reads it.
    bool IsStarted() const { return started_; }

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    void Play() override;
    void Stop() override;
    int32_t IsPlaying() override;
    void SetVolume(float volume) override;
    void SetFrequency(float hertz) override;
    float GetVolume() override { return volume_; }
    float GetFrequency() override { return frequency_; }
    void SetPosition(const float* position) override;

private:
    void BindParams(const SoundParams* params);
    uintptr_t Handle() const { return reinterpret_cast<uintptr_t>(this); }

    const SoundParams* params_ = nullptr;
    bool started_ = false;
    float frequency_ = 0.0f;
    float volume_ = 0.0f;
    const float* position_ = nullptr;
};
