#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The stored record of the level-select screen (class id 10815). References of 0 are none; the fields not
// named here are run-time state.
namespace select_menu_record {
inline constexpr uint16_t kClassId = 10815;
inline constexpr size_t kExitScreenOffset = 0x34;      // reference: the menu screen the exit cell opens
inline constexpr size_t kSceneControllerOffset = 0x38; // reference
// i32 scene indices of cells 1, 2, 0, 4, 5, 3 and 7, in this order.
inline constexpr size_t kSceneIndicesOffset = 0x5C;
inline constexpr size_t kColumnIndicatorOffset = 0x78; // reference: takes the cursor's column
// References to the markers of cells 1, 4, 2, 5, 0 and 3, in this order, then the exit cell's two.
inline constexpr size_t kMarkersOffset = 0x7C;
inline constexpr size_t kMarkerCount = 8;
// i32 marked signal values of cells 4, 3 and 5, in this order.
inline constexpr size_t kMarkedValuesOffset = 0xA0;
// Eight cell links: i32 left, right, up, down (-1 = none), u8 open, 3 bytes unread.
inline constexpr size_t kCellLinksOffset = 0xBC;
inline constexpr size_t kCellLinkSize = 20;
inline constexpr size_t kCellLinkOpenOffset = 16;
inline constexpr size_t kCellCount = 8;
inline constexpr size_t kMoveSoundOffset = 0x15C;    // reference: a sample descriptor, or 0
inline constexpr size_t kConfirmSoundOffset = 0x160; // reference: a sample descriptor, or 0
inline constexpr size_t kFontOffset = 0x1A0;         // reference
inline constexpr size_t kStringTableOffset = 0x1A4;  // reference
// References to the sprites beside the third, second and best time, the collection mark, the collection
// percentage and the header, in this order.
inline constexpr size_t kSpritesOffset = 0x1AC;
inline constexpr size_t kSpriteCount = 6;
inline constexpr size_t kUnusedReferenceOffset = 0x1C4;
inline constexpr size_t kSize = 456;
// By cell: the slot of its scene index (the exit cell 6 has none), of its marker (6 and 7: the exit
// cell's two), and, for cells 3, 4 and 5, of its marked value.
inline constexpr std::array<size_t, 8> kSceneIndexSlot = {2, 0, 1, 5, 3, 4, 0, 6};
inline constexpr std::array<size_t, 8> kMarkerSlot = {4, 0, 2, 5, 1, 3, 6, 7};
inline constexpr std::array<size_t, 3> kMarkedValueSlot = {1, 0, 2};
static_assert(kCellLinksOffset + kCellCount * kCellLinkSize == kMoveSoundOffset);
static_assert(kUnusedReferenceOffset + 4 == kSize);
} // namespace select_menu_record
