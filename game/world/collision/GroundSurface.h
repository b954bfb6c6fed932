#pragma once

#include "foundation/math/Vector3.h"
#include "foundation/util/ByteView.h"

#include <cstdint>

class CCharacter;
class CEventSequence;

// A ground or obstacle surface, read from its record. The owner of the record builds the characters and
// resolves the event sequence; the stored offsets and reference are kept for it.
struct GroundSurface {
    Vector3 conveyorVelocity{0.0f, 0.0f, 0.0f};
    float damage = 0.0f;
    float grip = 0.0f;
    int32_t walkable = 0;
    int32_t slippery = 0;
    uint32_t kind = 0;
    uint32_t characterOffset = 0;
    uint32_t eventSequenceReference = 0;
    uint32_t secondCharacterOffset = 0;
    CCharacter* character = nullptr;
    CEventSequence* eventSequence = nullptr;
    CCharacter* secondCharacter = nullptr;
};

// Reads the stored fields of the record at the start of record; false when the record does not fit.
bool ReadGroundSurface(ByteView record, GroundSurface& out);
