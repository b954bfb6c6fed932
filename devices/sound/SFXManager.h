#pragma once

#include "core/app/SFXManagerInterface.h"
#include "core/component/Interfaces.h"
#include "core/scope/SoundChannelControl.h"
#include "core/stream/SampleSink.h"
#include "devices/sound/SoundParams.h"
#include "platform/audio/Mixer.h"
#include "platform/window/WindowSystem.h"

#include <array>
#include <string>

class CDirectSoundSample;

// The sound-effects manager: plays the loaded samples on a table of channels (32 after Init), taking a free
// channel or stealing the quietest one, with volume and pan from the listener positions and the 64 group
// volume scales, refreshed on every RenderMessage from the graphics engine. It is also where received
// samples go and what a released scene stops.
class CSFXManager final : public IRVSFXManager, public ISampleSink, public ISoundChannelControl {
public:
    static constexpr int16_t kChannelCapacity = 64;
    static constexpr int16_t kInitialChannelCount = 32;

    // Reports a missing "sound.lan" on windows.
    explicit CSFXManager(platform::WindowSystem& windows);
    // Deletes every loaded sample and leaves the graphics engine.
    ~CSFXManager() override;
    CSFXManager(const CSFXManager&) = delete;
    CSFXManager& operator=(const CSFXManager&) = delete;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    // n is kept within 0..64.
    void SetChannelCount(int16_t n) override;
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }
    float GetMasterVolume() override { return masterVolume_; }
    void Play(const SoundParams* params, SoundHandle handle, float volume, float frequency,
              const float* position) override;
    void Stop(SoundHandle handle) override;
    void SetFrequency(float hertz, SoundHandle handle) override;
    void SetPan(float pan, SoundHandle handle) override;
    void SetVolume(float volume, SoundHandle handle) override;
    float GetFrequency(SoundHandle handle) override;
    float GetPan(SoundHandle handle) override;
    float GetVolume(SoundHandle handle) override;
    int32_t IsPlaying(SoundHandle handle) override;
    void SetHearingPosition(const float* position) override { hearingPosition_ = position; }
    void SetListenerAxis(const float* axis) override { listenerAxis_ = axis; }
    void SetListenerPosition(const float* position) override { listenerPosition_ = position; }
    const float* GetListenerPosition() override { return listenerPosition_; }
    int32_t HasHearingPosition() override { return hearingPosition_ ? 1 : 0; }
    void SetPosition(const float* position, SoundHandle handle) override;
    void StopAllChannels() override;
    // Groups outside 0..63 are refused with a trace; their scale reads as 0.0.
    void SetGroupVolumeScale(int16_t group, float scale) override;
    float GetGroupVolumeScale(int16_t group) override;
    void DropSample(uint32_t sampleId) override;
    // Reads "sound.lan" (without it: the fatal box and the quit request with the fatal exit code), attaches
    // the installed mixer (none: every sound is silent), sets up 32 channels and registers with the graphics
    // engine, when there is one.
    void Init() override;
    void ScaleToSoundUnits(float* vector) override;
    void ResetChannels() override;
    void Update() override;
    int16_t FindChannel(SoundHandle handle) override;
    int16_t FindFreeChannel() override;
    int16_t StealChannel(const float* position, const SoundParams* params) override;
    void ComputeVolumePan(float* volume, float* pan, const float* position,
                          const SoundParams* params) override;

    // The received sample: replaces nothing (the receiver drops the old one first), makes its buffer on the
    // mixer and joins SampleList.
    void AddSample(uint32_t sampleId, std::unique_ptr<uint8_t[]> image, uint32_t imageSize) override;

    // The two lines of "sound.lan"; nothing shows them.
    const std::string& GetErrorCaption() const { return errorCaption_; }
    const std::string& GetErrorText() const { return errorText_; }

private:
    struct Channel {
        CDirectSoundSample* sample = nullptr;
        SoundHandle handle = 0;
        const SoundParams* params = nullptr;
        const float* position = nullptr;
    };

    bool ReadLanguageFile();
    // The first used row of handle when it has a sample, or null.
    Channel* FirstRowWithSample(SoundHandle handle);
    static bool IsRowPlaying(const Channel& row);
    float RowVolume(const Channel& row);
    bool ExclusiveGroupBusy(const SoundParams& params) const;
    float GroupScale(int16_t group) const;

    platform::WindowSystem& windows_;
    platform::Mixer* mixer_ = nullptr;
    bool registeredWithGraphics_ = false;
    std::string errorCaption_;
    std::string errorText_;
    std::array<Channel, kChannelCapacity> channels_{};
    int16_t channelCount_ = 0;
    float masterVolume_ = 1.0f;
    std::array<float, kSoundVolumeGroupCount> groupScale_{};
    const float* listenerPosition_ = nullptr;
    const float* hearingPosition_ = nullptr;
    const float* listenerAxis_ = nullptr;
};
