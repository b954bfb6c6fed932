#pragma once

#include "tools/archive/RecordBuilder.h"

#include <array>
#include <cstdint>

// Record builder of the 44-byte ground surface that ground segments, platforms and bridges embed.
namespace archive {

struct GroundSurfaceData {
    std::array<float, 3> conveyorVelocity{};
    float damage = 0.0f;
    float grip = 0.0f;
    int32_t walkable = 0;
    int32_t slippery = 0;
    uint32_t characterOffset = 0; // from the start of the containing level record; 0 = none
    uint32_t kind = 0;
    Reference eventSequence;
    uint32_t secondCharacterOffset = 0;
};

// Appends the surface at the builder's end; gives its start.
size_t AppendGroundSurface(RecordBuilder& record, const GroundSurfaceData& surface);

} // namespace archive
