#pragma once

#include <cstddef>
#include <cstdint>

// The layouts of the menu item records. Offsets count from the record start, which is also the base of the
// record's self-relative offsets. Every item record starts with the menu-item part; the navigatable item
// continues it, and the text and sprite records continue the navigatable item.

// Menu-item part (the head of every item record).
inline constexpr size_t MenuItemFocusOffset = 0x04;     // i32 focus flag
inline constexpr size_t MenuItemXOffset = 0x08;         // i32, virtual-screen units
inline constexpr size_t MenuItemYOffset = 0x0C;         // i32
inline constexpr size_t MenuItemWidthOffset = 0x10;     // i32
inline constexpr size_t MenuItemHeightOffset = 0x14;    // i32
inline constexpr size_t MenuItemParentOffset = 0x18;    // u32 reference, 0 = no parent
inline constexpr size_t MenuItemPlacementOffset = 0x1C; // u16 placement flags (low byte used)
inline constexpr size_t MenuItemIdOffset = 0x24;        // i32 item id
inline constexpr size_t MenuItemPartSize = 0x28;

// Placement flags, low nibble: how the rectangle hangs from its reference point; high nibble: which point of
// the parent is the reference point.
inline constexpr uint8_t PlaceCentreX = 0x08;
inline constexpr uint8_t PlaceLeftX = 0x04;
inline constexpr uint8_t PlaceCentreY = 0x02;
inline constexpr uint8_t PlaceTopY = 0x01;
inline constexpr uint8_t AnchorCentreX = 0x80;
inline constexpr uint8_t AnchorLeftX = 0x40;
inline constexpr uint8_t AnchorCentreY = 0x20;
inline constexpr uint8_t AnchorTopY = 0x10;

// Navigatable item (resource type 6031).
inline constexpr int16_t NavigatableItemTypeId = 6031;
inline constexpr size_t NavigatableItemRecordSize = 336;
inline constexpr size_t NavListenerListOffset = 0x28;  // u16 self-relative offset (0 in the whole u32: none)
inline constexpr size_t NavListenerCountOffset = 0x2A; // u16
inline constexpr size_t NavListenerRunCountOffset = 0x2C; // i32, taken when there is no list
inline constexpr size_t NavNeighbourOffset = 0x30;        // 4 x u32 references: up, down, left, right
inline constexpr size_t NavSoundOffset = 0x40;            // 8 x u32 sample-descriptor references
inline constexpr size_t NavSoundAreaOffset = 0x60;        // 8 x 28-byte sound-instance areas (run time)
inline constexpr size_t NavSoundAreaSize = 28;
inline constexpr size_t NavPromptMaskOffset = 0x140;    // u32
inline constexpr size_t NavPromptFontOffset = 0x148;    // u32 reference to the prompt font
inline constexpr size_t NavPromptStringsOffset = 0x14C; // u32 reference to the localized string table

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
inline constexpr uint32_t PromptGlyph15 = 0x01;
inline constexpr uint32_t PromptGlyph13 = 0x02;
inline constexpr uint32_t PromptGlyph14 = 0x04;
inline constexpr uint32_t PromptGlyph12 = 0x08;
inline constexpr uint32_t PromptString3 = 0x10;
inline constexpr uint32_t PromptString1 = 0x20;

// Text item (resource type 6001) and frame-rate display (8006), both 380 bytes.
inline constexpr int16_t MenuTextTypeId = 6001;
inline constexpr int16_t FrameRateDisplayTypeId = 8006;
inline constexpr size_t MenuTextRecordSize = 380;
inline constexpr size_t TextStringIndexOffset = 0x154; // i32
inline constexpr size_t TextLiteralOffset = 0x158;     // u32 self-relative offset of the literal text
inline constexpr size_t TextLiteralFlagOffset = 0x15C; // i32
inline constexpr size_t TextColour3Offset = 0x160;     // u8
inline constexpr size_t TextColour2Offset = 0x161;     // u8
inline constexpr size_t TextColour1Offset = 0x162;     // i16
inline constexpr size_t TextFontOffset = 0x164;        // u32 reference
inline constexpr size_t TextStringsOffset = 0x168;     // u32 reference
inline constexpr size_t TextBlinkOffset = 0x16C;       // i32
inline constexpr size_t TextScaleOffset = 0x174;       // f32
inline constexpr size_t TextLanguageOffset = 0x178;    // i32, -1 = the table's current language

// Sprite item (resource type 6005).
inline constexpr int16_t MenuSpriteTypeId = 6005;
inline constexpr size_t MenuSpriteRecordSize = 376;
inline constexpr size_t SpriteReferenceOffset = 0x150;     // u32 reference to the sprite
inline constexpr size_t SpriteOffsetXOffset = 0x154;       // i32
inline constexpr size_t SpriteOffsetYOffset = 0x158;       // i32
inline constexpr size_t SpriteFrameCountOffset = 0x15C;    // i32
inline constexpr size_t SpriteFrameOffset = 0x160;         // i32 current frame
inline constexpr size_t SpriteTimeOffset = 0x164;          // f32 milliseconds
inline constexpr size_t SpriteAnimateOffset = 0x168;       // i32
inline constexpr size_t SpriteHiddenOffset = 0x16C;        // i32
inline constexpr size_t SpriteLanguageFrameOffset = 0x170; // i32
inline constexpr size_t SpriteStringsOffset = 0x174;       // u32 reference

static_assert(NavSoundAreaOffset + NavSoundCount * NavSoundAreaSize == NavPromptMaskOffset);
static_assert(NavPromptStringsOffset + 4 == NavigatableItemRecordSize);
static_assert(TextLanguageOffset + 4 == MenuTextRecordSize);
static_assert(SpriteStringsOffset + 4 == MenuSpriteRecordSize);
