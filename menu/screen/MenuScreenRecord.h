#pragma once

#include <cstddef>
#include <cstdint>

// The menu-screen record (resource type 6000, 88 bytes). Offsets count from the record start, which is also
// the base of its self-relative offsets.
inline constexpr int16_t MenuScreenTypeId = 6000;
inline constexpr size_t MenuScreenRecordSize = 88;
inline constexpr size_t ScreenXOffset = 0x04;           // i32
inline constexpr size_t ScreenYOffset = 0x08;           // i32
inline constexpr size_t ScreenWidthOffset = 0x0C;       // i32
inline constexpr size_t ScreenHeightOffset = 0x10;      // i32
inline constexpr size_t ScreenPlacementOffset = 0x18;   // u16 alignment and anchor flags, as for items
inline constexpr size_t ScreenItemListOffset = 0x24;    // u16 self-relative offset (0 in the whole u32: none)
inline constexpr size_t ScreenItemCountOffset = 0x26;   // i16
inline constexpr size_t ScreenValue2Offset = 0x3C;      // i32
inline constexpr size_t ScreenMuteOffset = 0x40;        // i32
inline constexpr size_t ScreenSavedGroup1Offset = 0x44; // f32
inline constexpr size_t ScreenSavedGroup0Offset = 0x48; // f32
inline constexpr size_t ScreenValue1Offset = 0x4C;      // i32
inline constexpr size_t ScreenOpenOnLoadOffset = 0x50;  // i32
inline constexpr size_t ScreenValue3Offset = 0x54;      // i32

static_assert(ScreenValue3Offset + 4 == MenuScreenRecordSize);
