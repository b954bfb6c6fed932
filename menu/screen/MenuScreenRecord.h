#pragma once

#include <cstddef>
#include <cstdint>

// The menu-screen record (resource type 6000, 88 bytes). Offsets count from the record start, which is also
// the base of its self-relative offsets.
inline constexpr int16_t MenuScreenTypeId = 6000;
inline constexpr size_t kMenuScreenRecordSize = 88;
inline constexpr size_t kScreenXOffset = 0x04;         // i32
inline constexpr size_t kScreenYOffset = 0x08;         // i32
inline constexpr size_t kScreenWidthOffset = 0x0C;     // i32
inline constexpr size_t kScreenHeightOffset = 0x10;    // i32
inline constexpr size_t kScreenPlacementOffset = 0x18; // u16 alignment and anchor flags, as for items
inline constexpr size_t kScreenItemListOffset = 0x24;  // u16 self-relative offset (0 in the whole u32: none)
inline constexpr size_t kScreenItemCountOffset = 0x26; // i16
inline constexpr size_t kScreenValue2Offset = 0x3C;    // i32
inline constexpr size_t kScreenMuteOffset = 0x40;      // i32
inline constexpr size_t kScreenSavedGroup1Offset = 0x44; // f32
inline constexpr size_t kScreenSavedGroup0Offset = 0x48; // f32
inline constexpr size_t kScreenValue1Offset = 0x4C;      // i32
inline constexpr size_t kScreenOpenOnLoadOffset = 0x50;  // i32
inline constexpr size_t kScreenValue3Offset = 0x54;      // i32

static_assert(kScreenValue3Offset + 4 == kMenuScreenRecordSize);
