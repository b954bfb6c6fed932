#pragma once

#include "graphics/effects/BillBoardRecord.h"
#include "graphics/effects/EmitterRecord.h"
#include "graphics/effects/FXEnviromentRecord.h"
#include "tools/archive/RecordBuilder.h"

#include <array>
#include <cstdint>

// Record builders of environment effects (7000), emitters (7500) and billboards (7700).
namespace archive {

struct EnviromentData {
    uint16_t poolSize = 0;
    float drag = 0.0f;
    float gravity = 0.0f;
    bool menuClock = false;
    int32_t active = 0;
};

// The environment record, then the space it reserves: poolSize particles and an index array of poolSize
// words.
RecordBuilder EnviromentRecord(const EnviromentData& environment);

struct EmitterData {
    Reference sprite;
    Reference target;
    std::array<uint8_t, 3> startColour{};
    std::array<uint8_t, 3> endColour{};
    int32_t rate = 0;
    float accumulator = 0.0f;
    float minElevation = 0.0f;
    float maxElevation = 0.0f;
    float radius = 0.0f;
    float lifetimeBase = 1.0f;
    float lifetimeSpread = 0.0f;
    float speedBase = 0.0f;
    float speedSpread = 0.0f;
    float spinBase = 0.0f;
    float spinSpread = 0.0f;
    int32_t endSize = 0;
    int32_t startSize = 0;
    bool burst = false;
    float value = 0.0f;
};

// The emitter record.
RecordBuilder EmitterRecord(const EmitterData& emitter);

// The billboard record.
RecordBuilder BillBoardRecord(Reference sprite, float angle, float widthFactor, float heightFactor);

} // namespace archive
