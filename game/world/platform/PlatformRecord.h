#pragma once

#include "game/world/scenery/OrnamentalRecord.h"

#include <cstddef>
#include <cstdint>

// The platform fields that follow each ornamental record. A carry-over-wrap offset of 0 marks a platform
// that does not move.
struct PlatformLayout {
    uint16_t classId;
    const OrnamentalLayout& ornament;
    size_t boxKindOffset;       // i32: 0 axis-aligned box, 1 oriented box, other: no collision box
    size_t extentOffset;        // BoundingBox relative to the placement
    size_t surfaceOffset;       // 44-byte ground surface
    size_t carryOverWrapOffset; // i32, 0: a wrap of the path carries nothing
    size_t size;
};

inline constexpr int32_t kPlatformAxisBox = 0;
inline constexpr int32_t kPlatformOrientedBox = 1;

namespace platform_record {
inline constexpr PlatformLayout kLayout{10406, ornamental_record::kLayout, 0xcc, 0xd0, 0x118, 0x1a4, 0x1a8};
static_assert(kLayout.boxKindOffset == kLayout.ornament.size);
} // namespace platform_record

namespace platform_static_visual_record {
inline constexpr PlatformLayout kLayout{
    10409, ornamental_static_visual_record::kLayout, 0x94, 0x98, 0xe0, 0x16c, 0x170};
static_assert(kLayout.boxKindOffset == kLayout.ornament.size);
} // namespace platform_static_visual_record

namespace platform_fixed_record {
inline constexpr PlatformLayout kLayout{10408, ornamental_fixed_record::kLayout, 0x90, 0x94, 0xac, 0, 0x130};
static_assert(kLayout.boxKindOffset == kLayout.ornament.size);
} // namespace platform_fixed_record

namespace platform_static_record {
inline constexpr PlatformLayout kLayout{10407, ornamental_static_record::kLayout, 0x7c, 0x80, 0x98, 0, 0x11c};
static_assert(kLayout.boxKindOffset == kLayout.ornament.size);
} // namespace platform_static_record
