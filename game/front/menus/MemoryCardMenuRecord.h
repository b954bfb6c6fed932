#pragma once

#include "game/world/state/SaveRecords.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

// The stored record of the memory-card menu (class id 10805): its state, the references to its screens,
// items and collaborators, the save image buffer and the string indices of the slot screen's two purposes.
// References of 0 are none.
namespace memory_card_menu_record {
inline constexpr uint16_t kClassId = 10805;
inline constexpr size_t kStateOffset = 4;                  // u32, the initial state (0)
inline constexpr size_t kShownScreenOffset = 8;            // run-time
inline constexpr size_t kCardOffset = 12;                  // run-time
inline constexpr size_t kMainScreenOffset = 16;            // reference: load / save / back
inline constexpr size_t kCreatePromptScreenOffset = 20;    // reference: yes / no
inline constexpr size_t kSlotScreenOffset = 24;            // reference: the four slots and back
inline constexpr size_t kFormatPromptScreenOffset = 28;    // reference: yes / no
inline constexpr size_t kOverwritePromptScreenOffset = 32; // reference: yes / no
inline constexpr size_t kSlotItemsOffset = 36;             // 4 references: the slots' navigatable items
inline constexpr size_t kSlotSpriteOffset = 52;            // reference
inline constexpr size_t kSlotTitleOffset = 56;             // reference: a menu text
inline constexpr size_t kUnusedReferenceOffset = 60;
inline constexpr size_t kNoCardScreenOffset = 64;
inline constexpr size_t kStatus7ScreenOffset = 68;
inline constexpr size_t kErrorScreenOffset = 72;
inline constexpr size_t kStatus8ResumeScreenOffset = 76;
inline constexpr size_t kStatus5ResumeScreenOffset = 80;
inline constexpr size_t kReadingScreenOffset = 84;
inline constexpr size_t kCreatingScreenOffset = 88;
inline constexpr size_t kFormattingScreenOffset = 92;
inline constexpr size_t kParentScreenOffset = 96; // reference: the screen the menu was entered from
inline constexpr size_t kDoneEventOffset = 100;   // reference: fired when the menu closes
inline constexpr size_t kImageOffset = 104;       // the save image buffer
inline constexpr size_t kImageSize = memory_card_image::kSize;
inline constexpr size_t kSelectedProgressOffset = 1368; // run-time
inline constexpr size_t kWritePendingOffset = 1372;     // run-time
inline constexpr size_t kReadPendingOffset = 1376;      // u32
inline constexpr size_t kFormatPendingOffset = 1380;    // u32
inline constexpr size_t kLoadTitleStringOffset = 1384;  // u32 string index
inline constexpr size_t kSaveTitleStringOffset = 1388;  // u32 string index
inline constexpr size_t kReturnSceneOffset = 1396;      // u32 scene index
inline constexpr size_t kSceneControllerOffset = 1400;  // reference
inline constexpr size_t kBlinkPhaseOffset = 1404;       // run-time
inline constexpr size_t kFormatCountdownOffset = 1408;  // run-time
inline constexpr size_t kSelectedSaveOffset = 1412;     // run-time
inline constexpr size_t kSaveAfterCreateOffset = 1416;  // u32
inline constexpr size_t kSize = 1420;
// The screen references in their order: main, create prompt, slot, format prompt, overwrite prompt, no card,
// status 7, error, status 8 when resuming, status 5 when resuming, reading, creating, formatting, parent.
inline constexpr size_t kScreenOffsets[] = {
    kMainScreenOffset,          kCreatePromptScreenOffset,    kSlotScreenOffset,
    kFormatPromptScreenOffset,  kOverwritePromptScreenOffset, kNoCardScreenOffset,
    kStatus7ScreenOffset,       kErrorScreenOffset,           kStatus8ResumeScreenOffset,
    kStatus5ResumeScreenOffset, kReadingScreenOffset,         kCreatingScreenOffset,
    kFormattingScreenOffset,    kParentScreenOffset,
};
inline constexpr size_t kScreenCount = std::size(kScreenOffsets);
static_assert(kImageOffset + kImageSize == kSelectedProgressOffset);
static_assert(kSaveAfterCreateOffset + 4 == kSize);
} // namespace memory_card_menu_record
