#pragma once

#include "tools/archive/CharacterRecords.h"
#include "tools/archive/RecordBuilder.h"

#include <cstdint>
#include <optional>

// Record builder of the power-up (class id 10301).
namespace archive {

struct PowerUpData {
    std::optional<CharacterData> character; // clips 0 idle, 1 collect, 2 appear
    Reference track;                        // its pose at 1.0 is the rest placement
    int16_t score = 0;
    int16_t lives = 0;
    int16_t health = 0;
    bool checkpoint = false;
    int32_t state = 0;
    float appearDuration = 1.0f;
    int32_t appearMode = 0;
    int32_t windowStart = 0;
    int32_t windowEnd = 1000;
    uint32_t storedCollectSound = 0; // the run-time word, as a level may hold it
    Reference livesSound;
    Reference healthSound;
    Reference checkpointSound;
};

RecordBuilder PowerUpRecord(const PowerUpData& data);

} // namespace archive
