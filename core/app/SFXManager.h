#pragma once

#include "core/component/Interfaces.h"

#include <cstdint>

inline constexpr uint32_t IRVSFXManagerId = 0x2050700;

// What the application shell asks of the sound-effects manager (component SFXManagerId).
class IRVSFXManager : public IRVClient {
public:
    // Attaches the sound output; called once by the program entry before the components are initialised.
    virtual void Init() = 0;
    virtual void SetGroupVolumeScale(int16_t group, float scale) = 0;
};
