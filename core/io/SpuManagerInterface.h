#pragma once

#include "core/component/Interfaces.h"

#include <cstdint>

inline constexpr uint32_t IRVSpuManagerId = 0x1091200;

// The sound volumes of the console sound unit (component SpuManagerId, from the sound library): master and
// music volumes, which their readers take through the pointers, and the volume of the CD-audio line, which
// is the music gain of the sound output.
class IRVSpuManager : public IRVClient {
public:
    virtual float* GetMasterVolumePtr() = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual float* GetMusicVolumePtr() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    // Level 0..1 on every channel of the line, keeping the balance last read.
    virtual void SetCDAudioVolume(float level) = 0;
    // The loudest channel's level; reading takes the line's balance. 0.5 without a sound output.
    virtual float GetCDAudioVolume() = 0;
    // A stored two-state option of the options screen.
    virtual void SetOutputMode(uint32_t mode) = 0;
    virtual uint32_t GetOutputMode() = 0;
};
