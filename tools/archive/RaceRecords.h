#pragma once

#include "tools/archive/CharacterRecords.h"
#include "tools/archive/RecordBuilder.h"

#include <array>
#include <cstdint>

// Record builders of the racing sleds: the computer sled (class id 10701) and the player's sled (10700).
namespace archive {

// The sled base's stored fields; the five characters are embedded after the fixed record.
struct SledData {
    // Lead, trailer, driver, lead ground and trailer ground.
    std::array<CharacterData, 5> characters;
    Reference startTransformation;
    Reference track;
    Reference racePanel;
    float ropeLength = 300.0f;
    float towDistance = 100.0f;
    float gravity = 2000.0f;
    std::array<int32_t, 3> hitPoints{};
    float boostTime = 0.0f;
    int32_t racerIndex = 0;
    // Run sound A (track surface), run sound B, brake sound, fourth sound; index 0: none.
    std::array<Reference, 4> sounds{};
};

RecordBuilder AISledRecord(const SledData& sled, Reference racingLine, Reference rival);
RecordBuilder MainActorSledRecord(const SledData& sled, Reference horn);

} // namespace archive
