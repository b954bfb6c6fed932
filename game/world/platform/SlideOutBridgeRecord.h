#pragma once

#include "game/world/platform/PlatformRecord.h"

#include <cstddef>
#include <cstdint>

// The stored record of the slide-out bridge (class id 10411): the ornamental record, the platform box of
// one segment, then the bridge fields.
namespace slide_out_bridge_record {
inline constexpr PlatformLayout kLayout{10411, ornamental_record::kLayout, 0xcc, 0xd0, 0x118, 0, 0x28c};
inline constexpr size_t kSegmentCountOffset = 0x1a8;      // i32, used when the table word is 0
inline constexpr size_t kSlideOutTimeOffset = 0x1ac;      // f32 seconds per segment
inline constexpr size_t kSlideInTimeOffset = 0x1b0;       // f32 seconds per segment
inline constexpr size_t kPartlyOutWaitOffset = 0x1b4;     // f32 seconds
inline constexpr size_t kAllOutWaitOffset = 0x1b8;        // f32 seconds
inline constexpr size_t kSegmentTableOffset = 0x1d8;      // u16 offset of the segment placements, 0 = none
inline constexpr size_t kSegmentTableCountOffset = 0x1da; // u16 segment count of the table
inline constexpr size_t kSlideOutSoundOffset = 0x210;     // reference to a sample descriptor, 0 = none
inline constexpr size_t kEndSoundOffset = 0x230;
inline constexpr size_t kSlideInSoundOffset = 0x250;
inline constexpr size_t kDifficultyWaitsOffset = 0x274; // three f32 pairs (partly-out wait, all-out wait)
inline constexpr size_t kDifficultyCount = 3;
static_assert(kDifficultyWaitsOffset + kDifficultyCount * 8 == kLayout.size);
static_assert(kLayout.boxKindOffset == kLayout.ornament.size);
} // namespace slide_out_bridge_record
