#pragma once

#include <cstddef>
#include <cstdint>

// The layouts of the menu item records. Offsets count from the record start, which is also the base of the
// record's self-relative offsets. Every item record starts with the menu-item part; the navigatable item
// continues it, and the text and sprite records continue the navigatable item.

// Menu-item part (the head of every item record).
inline constexpr size_t kMenuItemFocusOffset = 0x04;     // i32 focus flag
inline constexpr size_t kMenuItemXOffset = 0x08;         // i32, virtual-screen units
inline constexpr size_t kMenuItemYOffset = 0x0C;         // i32
inline constexpr size_t kMenuItemWidthOffset = 0x10;     // i32
inline constexpr size_t kMenuItemHeightOffset = 0x14;    // i32
inline constexpr size_t kMenuItemParentOffset = 0x18;    // u32 reference, 0 = no parent
inline constexpr size_t kMenuItemPlacementOffset = 0x1C; // u16 placement flags (low byte used)
inline constexpr size_t kMenuItemIdOffset = 0x24;        // i32 item id
inline constexpr size_t kMenuItemPartSize = 0x28;

// Placement flags, low nibble: how the rectangle hangs from its reference point; high nibble: which point of
// the parent is the reference point.
inline constexpr uint8_t kPlaceCentreX = 0x08;
inline constexpr uint8_t kPlaceLeftX = 0x04;
inline constexpr uint8_t kPlaceCentreY = 0x02;
inline constexpr uint8_t kPlaceTopY = 0x01;
inline constexpr uint8_t kAnchorCentreX = 0x80;
inline constexpr uint8_t kAnchorLeftX = 0x40;
inline constexpr uint8_t kAnchorCentreY = 0x20;
inline constexpr uint8_t kAnchorTopY = 0x10;

// Navigatable item (resource type 6031).
inline constexpr int16_t NavigatableItemTypeId = 6031;
inline constexpr size_t kNavigatableItemRecordSize = 336;
inline constexpr size_t kNavListenerListOffset = 0x28;  // u16 self-relative offset (0 in the whole u32: none)
inline constexpr size_t kNavListenerCountOffset = 0x2A; // u16
inline constexpr size_t kNavListenerRunCountOffset = 0x2C; // i32, taken when there is no list
inline constexpr size_t kNavNeighbourOffset = 0x30;        // 4 x u32 references: up, down, left, right
inline constexpr size_t kNavSoundOffset = 0x40;            // 8 x u32 sample-descriptor references
inline constexpr size_t kNavSoundAreaOffset = 0x60;        // 8 x 28-byte sound-instance areas (run time)
inline constexpr size_t kNavSoundAreaSize = 28;
inline constexpr size_t kNavPromptMaskOffset = 0x140;    // u32
inline constexpr size_t kNavPromptFontOffset = 0x148;    // u32 reference to the prompt font
inline constexpr size_t kNavPromptStringsOffset = 0x14C; // u32 reference to the localized string table

// Neighbour order of the record.
enum NavDirection : size_t { NavUp = 0, NavDown = 1, NavLeft = 2, NavRight = 3 };
// Sound order of the record.
enum NavSound : size_t {
    NavSoundUp = 0,
    NavSoundDown = 1,
    NavSoundLeft = 2,
    NavSoundRight = 3,
    NavSoundCross = 4,
    NavSoundStart = 5,
    NavSoundSquare = 6,
    NavSoundCircle = 7,
    NavSoundCount = 8,
};

// Prompt mask bits.
inline constexpr uint32_t kPromptGlyph15 = 0x01;
inline constexpr uint32_t kPromptGlyph13 = 0x02;
inline constexpr uint32_t kPromptGlyph14 = 0x04;
inline constexpr uint32_t kPromptGlyph12 = 0x08;
inline constexpr uint32_t kPromptString3 = 0x10;
inline constexpr uint32_t kPromptString1 = 0x20;

// Text item (resource type 6001) and frame-rate display (8006), both 380 bytes.
inline constexpr int16_t MenuTextTypeId = 6001;
inline constexpr int16_t FrameRateDisplayTypeId = 8006;
inline constexpr size_t kMenuTextRecordSize = 380;
inline constexpr size_t kTextStringIndexOffset = 0x154; // i32
inline constexpr size_t kTextLiteralOffset = 0x158;     // u32 self-relative offset of the literal text
inline constexpr size_t kTextLiteralFlagOffset = 0x15C; // i32
inline constexpr size_t kTextColour3Offset = 0x160;     // u8
inline constexpr size_t kTextColour2Offset = 0x161;     // u8
inline constexpr size_t kTextColour1Offset = 0x162;     // i16
inline constexpr size_t kTextFontOffset = 0x164;        // u32 reference
inline constexpr size_t kTextStringsOffset = 0x168;     // u32 reference
inline constexpr size_t kTextBlinkOffset = 0x16C;       // i32
inline constexpr size_t kTextScaleOffset = 0x174;       // f32
inline constexpr size_t kTextLanguageOffset = 0x178;    // i32, -1 = the table's current language

// Sprite item (resource type 6005).
inline constexpr int16_t MenuSpriteTypeId = 6005;
inline constexpr size_t kMenuSpriteRecordSize = 376;
inline constexpr size_t kSpriteReferenceOffset = 0x150;     // u32 reference to the sprite
inline constexpr size_t kSpriteOffsetXOffset = 0x154;       // i32
inline constexpr size_t kSpriteOffsetYOffset = 0x158;       // i32
inline constexpr size_t kSpriteFrameCountOffset = 0x15C;    // i32
inline constexpr size_t kSpriteFrameOffset = 0x160;         // i32 current frame
inline constexpr size_t kSpriteTimeOffset = 0x164;          // f32 milliseconds
inline constexpr size_t kSpriteAnimateOffset = 0x168;       // i32
inline constexpr size_t kSpriteHiddenOffset = 0x16C;        // i32
inline constexpr size_t kSpriteLanguageFrameOffset = 0x170; // i32
inline constexpr size_t kSpriteStringsOffset = 0x174;       // u32 reference

static_assert(kNavSoundAreaOffset + NavSoundCount * kNavSoundAreaSize == kNavPromptMaskOffset);
static_assert(kNavPromptStringsOffset + 4 == kNavigatableItemRecordSize);
static_assert(kTextLanguageOffset + 4 == kMenuTextRecordSize);
static_assert(kSpriteStringsOffset + 4 == kMenuSpriteRecordSize);
