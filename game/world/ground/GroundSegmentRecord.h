#pragma once

#include "game/world/collision/GroundSurfaceRecord.h"
#include "game/world/scenery/OrnamentalRecord.h"

#include <cstddef>
#include <cstdint>

// The stored record of a ground segment (class id 10400): the fixed ornamental record, then the surfaces
// its ground's triangles select by entry id.
namespace ground_segment_record {
inline constexpr uint16_t kClassId = 10400;
inline constexpr size_t kSurfaceTableOffset = 0x90;
inline constexpr size_t kSurfaceCount = 20;
inline constexpr size_t kSize = 0x464;
static_assert(kSurfaceTableOffset == ornamental_fixed_record::kLayout.size);
static_assert(kSurfaceTableOffset + kSurfaceCount * GroundSurfaceRecord::kSize + 28 + 24 + 24 + 24 == kSize);
} // namespace ground_segment_record
