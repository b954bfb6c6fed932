#pragma once

#include <cstddef>
#include <cstdint>

// The stored record of the level background (class id 10401).
namespace backmap_record {
inline constexpr uint16_t kClassId = 10401;
inline constexpr size_t kVisualOffset = 0x04;           // reference, required
inline constexpr size_t kHeadingRelativeOffset = 0x0c;  // u32, nonzero: the offset turns with the view
inline constexpr size_t kFarDistanceOffset = 0x10;      // f32 far distance while the backmap is drawn
inline constexpr size_t kOffsetOffset = 0x14;           // Vector3 added to the camera position
inline constexpr size_t kVisibilitySwitchOffset = 0x24; // optional reference to an animated bool
inline constexpr size_t kClientInfoOffset = 0x28;
inline constexpr size_t kSize = 0x50;
static_assert(kClientInfoOffset + 40 == kSize);
} // namespace backmap_record
