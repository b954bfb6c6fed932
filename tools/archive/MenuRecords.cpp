/*
 * Builds menu records as a zeroed fixed part, filled in by offset, followed by variable data such
 * as reference lists and strings. Item records share one path: the navigatable fields are written,
 * the listener list is appended, and the text or sprite builder then sets its own fields in the
 * space already reserved. Lists are found through a 16-bit offset and count, so oversized ones
 * throw instead of being cut short.
 */
#include "tools/archive/MenuRecords.h"

#include "menu/items/MenuItemRecord.h"
#include "menu/screen/MenuScreenRecord.h"
#include "menu/strings/StringTableRecord.h"

#include <stdexcept>

namespace archive {
namespace {

// A present reference that encodes as 0 would be indistinguishable from an absent one, so it
// throws instead of silently vanishing.
uint32_t Optional(const std::optional<Reference>& reference) {
    if (!reference) {
        return 0;
    }
    if (reference->Encode() == 0) {
        throw std::invalid_argument("a menu reference to entry 0 of its own scope reads as none");
    }
    return reference->Encode();
}

// The limit is the largest positive signed 16-bit value, though the result is unsigned: 32767
// passes and 32768 throws.
uint16_t Count16(size_t count) {
    if (count > 0x7FFF) {
        throw std::invalid_argument("more than 32767 list entries");
    }
    return static_cast<uint16_t>(count);
}

// Appends a list of references on a 4-byte boundary and stores {u16 offset, u16 count} at field; an empty
// list leaves the field 0.
void AppendList(RecordBuilder& record, size_t field, const std::vector<Reference>& references) {
    if (references.empty()) {
        return;
    }
    const uint16_t count = Count16(references.size());
    record.Align(4);
    // Checked after the alignment, which may itself move the end past the limit; 65532 is the last
    // offset that passes.
    if (record.GetSize() > 0xFFFF) {
        throw std::invalid_argument("list beyond a 16-bit offset");
    }
    // The list starts at the current end. For a screen of 88 bytes with three items, the field
    // receives offset 88 and the two bytes after it count 3.
    record.SetU16(field, static_cast<uint16_t>(record.GetSize())).SetU16(field + 2, count);
    for (const Reference& reference : references) {
        record.Ref(reference);
    }
}

// Only sets fields, so the caller must already have reserved the record's fixed part.
void WriteNavigatable(RecordBuilder& record, const NavigatableFields& f) {
    const MenuItemFields& item = f.item;
    // The listener count is stored here as a 32-bit value, separately from the 16-bit count that
    // AppendList puts beside the list's offset.
    record.SetI32(kMenuItemFocusOffset, item.focused)
        .SetI32(kMenuItemXOffset, item.x)
        .SetI32(kMenuItemYOffset, item.y)
        .SetI32(kMenuItemWidthOffset, item.width)
        .SetI32(kMenuItemHeightOffset, item.height)
        .SetU32(kMenuItemParentOffset, Optional(item.parent))
        .SetU16(kMenuItemPlacementOffset, item.placement)
        .SetI32(kMenuItemIdOffset, item.id)
        .SetI32(kNavListenerRunCountOffset, static_cast<int32_t>(f.listeners.size()));
    for (size_t i = 0; i < f.neighbours.size(); ++i) {
        record.SetU32(kNavNeighbourOffset + 4 * i, Optional(f.neighbours[i]));
    }
    for (size_t i = 0; i < f.sounds.size(); ++i) {
        record.SetU32(kNavSoundOffset + 4 * i, Optional(f.sounds[i]));
    }
    // The prompt font and strings are not optional: they are written as they encode, without the
    // check for 0.
    record.SetU32(kNavPromptMaskOffset, f.promptMask)
        .SetU32(kNavPromptFontOffset, f.promptFont.Encode())
        .SetU32(kNavPromptStringsOffset, f.promptStrings.Encode());
}

// A record of size bytes that starts with the navigatable item's fields, its listener list appended.
RecordBuilder NavigatableRecord(size_t size, const NavigatableFields& fields) {
    RecordBuilder record;
    // The size is that of the complete derived record, so the list appended below lands behind the
    // text or sprite fields and not on top of them.
    record.Zeros(size);
    WriteNavigatable(record, fields);
    AppendList(record, kNavListenerListOffset, fields.listeners);
    return record;
}

} // namespace

RecordBuilder NavigatableItemRecord(const NavigatableFields& fields) {
    return NavigatableRecord(kNavigatableItemRecordSize, fields);
}

RecordBuilder MenuTextRecord(const NavigatableFields& item, const MenuTextFields& text) {
    RecordBuilder record = NavigatableRecord(kMenuTextRecordSize, item);
    // The cast of colour1 keeps its bits, so -1 is stored as 0xFFFF.
    record.SetI32(kTextStringIndexOffset, text.stringIndex)
        .SetI32(kTextLiteralFlagOffset, text.literal ? 1 : 0)
        .SetU8(kTextColour3Offset, text.colour3)
        .SetU8(kTextColour2Offset, text.colour2)
        .SetU16(kTextColour1Offset, static_cast<uint16_t>(text.colour1))
        .SetU32(kTextFontOffset, text.font.Encode())
        .SetU32(kTextStringsOffset, text.strings.Encode())
        .SetI32(kTextBlinkOffset, text.blink)
        .SetF32(kTextScaleOffset, text.scale)
        .SetI32(kTextLanguageOffset, text.language);
    // The literal goes behind the listener list, at the builder's current end. Without one, both
    // its flag and its offset stay 0.
    if (text.literal) {
        record.PointHere(kTextLiteralOffset).CString(*text.literal);
    }
    return record;
}

// The sprite and strings references are written as they encode, so a default one does not throw.
RecordBuilder MenuSpriteRecord(const NavigatableFields& item, const MenuSpriteFields& sprite) {
    RecordBuilder record = NavigatableRecord(kMenuSpriteRecordSize, item);
    record.SetU32(kSpriteReferenceOffset, sprite.sprite.Encode())
        .SetI32(kSpriteOffsetXOffset, sprite.offsetX)
        .SetI32(kSpriteOffsetYOffset, sprite.offsetY)
        .SetI32(kSpriteFrameCountOffset, sprite.frameCount)
        .SetI32(kSpriteFrameOffset, sprite.frame)
        .SetF32(kSpriteTimeOffset, sprite.time)
        .SetI32(kSpriteAnimateOffset, sprite.animate)
        .SetI32(kSpriteHiddenOffset, sprite.hidden)
        .SetI32(kSpriteLanguageFrameOffset, sprite.languageFrame)
        .SetU32(kSpriteStringsOffset, sprite.strings.Encode());
    return record;
}

RecordBuilder MenuScreenRecord(const MenuScreenFields& f) {
    RecordBuilder record;
    record.Zeros(kMenuScreenRecordSize);
    record.SetI32(kScreenXOffset, f.x)
        .SetI32(kScreenYOffset, f.y)
        .SetI32(kScreenWidthOffset, f.width)
        .SetI32(kScreenHeightOffset, f.height)
        .SetU16(kScreenPlacementOffset, f.placement)
        .SetI32(kScreenValue1Offset, f.value1)
        .SetI32(kScreenValue2Offset, f.value2)
        .SetI32(kScreenValue3Offset, f.value3)
        .SetI32(kScreenMuteOffset, f.mute)
        .SetF32(kScreenSavedGroup1Offset, f.savedGroup1)
        .SetF32(kScreenSavedGroup0Offset, f.savedGroup0)
        .SetI32(kScreenOpenOnLoadOffset, f.openOnLoad);
    // The list must come after the fixed part; with no items its field keeps the zero written at
    // the start.
    AppendList(record, kScreenItemListOffset, f.items);
    return record;
}

// Reserves one 32-bit offset per string, then appends each string and points its slot at it. With
// two strings the slots lie at 12 and 16 and the first string starts at 20.
RecordBuilder StringTableRecord(const std::vector<std::string>& strings) {
    RecordBuilder record;
    record.Zeros(kStringTableRecordSize);
    record.SetI32(kStringTableCountOffset, static_cast<int32_t>(strings.size()));
    // An empty table ends after the fixed part, with its array offset and count left at 0.
    if (strings.empty()) {
        return record;
    }
    const uint16_t count = Count16(strings.size());
    const size_t array = record.GetSize();
    record.SetU16(kStringTableArrayOffset, static_cast<uint16_t>(array))
        .SetU16(kStringTableArrayCountOffset, count);
    record.Zeros(4 * strings.size());
    for (size_t i = 0; i < strings.size(); ++i) {
        record.PointHere(array + 4 * i).CString(strings[i]);
    }
    return record;
}

// The references are stored directly in the array, which starts right behind the fixed part: three
// languages occupy offsets 20, 24 and 28.
RecordBuilder LocalizedStringTableRecord(int32_t language,
                                         const std::vector<std::optional<Reference>>& tables) {
    RecordBuilder record;
    record.Zeros(kLocalizedTableRecordSize);
    record.SetI32(kLocalizedLanguageOffset, language)
        .SetI32(kLocalizedCountOffset, static_cast<int32_t>(tables.size()));
    if (tables.empty()) {
        return record;
    }
    const uint16_t count = Count16(tables.size());
    record.SetU16(kLocalizedArrayOffset, static_cast<uint16_t>(record.GetSize()))
        .SetU16(kLocalizedArrayCountOffset, count);
    // Absent tables still take a slot, so an entry's position keeps matching its language.
    for (const std::optional<Reference>& table : tables) {
        record.U32(Optional(table));
    }
    return record;
}

} // namespace archive
