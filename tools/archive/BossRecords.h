#pragma once

#include "tools/archive/CharacterRecords.h"
#include "tools/archive/RecordBuilder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Record builder of the boss head (class id 10702). References with index 0 and levels 0 stand for none.
namespace archive {

struct BossHead {
    int32_t hitCount = 3;
    std::optional<CharacterData> character;
    Reference track;      // a transformation
    Reference projectile; // a character visual
    Reference target;     // an actor
    int32_t aimMode = 0;
    float releasePhase = 0.5f;
    float projectileSpeed = 1000.0f;
    float aimHeight = 0.0f;
    float range = 1000.0f;
    float trackDuration = 10.0f;
    bool hasSignalList = true;
    std::vector<Reference> signalTargets; // hitCount entries when the list is there (missing ones are 0)
    Reference deathClient;
    std::array<Reference, 6> sounds{};
    std::array<float, 3> speedDivisors{1000.0f, 1000.0f, 1000.0f};
    int32_t closeRangeFlag = 0;
    std::array<float, 3> shotIntervals{3.0f, 2.0f, 1.0f};
    int32_t killedFlag = 0;
    int32_t windowStart = 0;
    int32_t windowEnd = 1000;
    Reference hurtEffect; // a visual
};

RecordBuilder BossHeadRecord(const BossHead& head);

} // namespace archive
