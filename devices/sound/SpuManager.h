#pragma once

#include "core/io/SpuManagerInterface.h"
#include "platform/audio/Mixer.h"

#include <array>

// The SPU manager (component SpuManagerId): keeps the master and music volumes for their readers and sets
// the CD-audio line of the installed mixer, keeping the left/right balance it last read there.
class CRVSpuManager final : public IRVSpuManager {
public:
    // Master 1.0, music 0.8, and the CD-audio line set to 0.8 once.
    CRVSpuManager();

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    float* GetMasterVolumePtr() override { return &masterVolume_; }
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }
    float* GetMusicVolumePtr() override { return &musicVolume_; }
    void SetMusicVolume(float volume) override { musicVolume_ = volume; }
    // Channel k gets minimum + (range x level) x balance k; the level is clamped to 0..1. Nothing without
    // a mixer.
    void SetCDAudioVolume(float level) override;
    // The loudest channel's share of the range; the balance becomes 1.0 for it and the others' shares of
    // its level. 0.5 without a mixer; a silent line gives 0.0 and keeps the balance.
    float GetCDAudioVolume() override;
    void SetOutputMode(uint32_t mode) override { outputMode_ = mode; }
    uint32_t GetOutputMode() override { return outputMode_; }

private:
    uint32_t outputMode_ = 0;
    float masterVolume_ = 1.0f;
    float musicVolume_ = 0.8f;
    std::array<float, std::tuple_size_v<platform::LineValues>> balance_;
};
