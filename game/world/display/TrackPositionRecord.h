#pragma once

#include <cstddef>
#include <cstdint>

// The stored record of the track-position display (class id 10812).
namespace track_position_record {
inline constexpr uint16_t kClassId = 10812;
inline constexpr size_t kFontOffset = 0x10; // reference to a font, required
inline constexpr size_t kClientInfoOffset = 0x18;
inline constexpr size_t kSize = 0x40;
static_assert(kClientInfoOffset + 40 == kSize);
} // namespace track_position_record
