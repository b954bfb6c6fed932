#include "tools/archive/MenuRecords.h"

#include "menu/items/MenuItemRecord.h"
#include "menu/screen/MenuScreenRecord.h"
#include "menu/strings/StringTableRecord.h"

#include <stdexcept>

namespace archive {
namespace {

uint32_t Optional(const std::optional<Reference>& reference) {
    if (!reference) {
        return 0;
    }
    if (reference->Encode() == 0) {
        throw std::invalid_argument("a menu reference to entry 0 of its own scope reads as none");
    }
    return reference->Encode();
}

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
    if (record.GetSize() > 0xFFFF) {
        throw std::invalid_argument("list beyond a 16-bit offset");
    }
    record.SetU16(field, static_cast<uint16_t>(record.GetSize())).SetU16(field + 2, count);
    for (const Reference& reference : references) {
        record.Ref(reference);
    }
}

void WriteNavigatable(RecordBuilder& record, const NavigatableFields& f) {
    const MenuItemFields& item = f.item;
    record.SetI32(MenuItemFocusOffset, item.focused)
        .SetI32(MenuItemXOffset, item.x)
        .SetI32(MenuItemYOffset, item.y)
        .SetI32(MenuItemWidthOffset, item.width)
        .SetI32(MenuItemHeightOffset, item.height)
        .SetU32(MenuItemParentOffset, Optional(item.parent))
        .SetU16(MenuItemPlacementOffset, item.placement)
        .SetI32(MenuItemIdOffset, item.id)
        .SetI32(NavListenerRunCountOffset, static_cast<int32_t>(f.listeners.size()));
    for (size_t i = 0; i < f.neighbours.size(); ++i) {
        record.SetU32(NavNeighbourOffset + 4 * i, Optional(f.neighbours[i]));
    }
    for (size_t i = 0; i < f.sounds.size(); ++i) {
        record.SetU32(NavSoundOffset + 4 * i, Optional(f.sounds[i]));
    }
    record.SetU32(NavPromptMaskOffset, f.promptMask)
        .SetU32(NavPromptFontOffset, f.promptFont.Encode())
        .SetU32(NavPromptStringsOffset, f.promptStrings.Encode());
}

} // namespace

RecordBuilder NavigatableItemRecord(const NavigatableFields& fields) {
    RecordBuilder record;
    record.Zeros(NavigatableItemRecordSize);
    WriteNavigatable(record, fields);
    AppendList(record, NavListenerListOffset, fields.listeners);
    return record;
}

RecordBuilder MenuTextRecord(const NavigatableFields& item, const MenuTextFields& text) {
    RecordBuilder record;
    record.Zeros(MenuTextRecordSize);
    WriteNavigatable(record, item);
    record.SetI32(TextStringIndexOffset, text.stringIndex)
        .SetI32(TextLiteralFlagOffset, text.literal ? 1 : 0)
        .SetU8(TextColour3Offset, text.colour3)
        .SetU8(TextColour2Offset, text.colour2)
        .SetU16(TextColour1Offset, static_cast<uint16_t>(text.colour1))
        .SetU32(TextFontOffset, text.font.Encode())
        .SetU32(TextStringsOffset, text.strings.Encode())
        .SetI32(TextBlinkOffset, text.blink)
        .SetF32(TextScaleOffset, text.scale)
        .SetI32(TextLanguageOffset, text.language);
    AppendList(record, NavListenerListOffset, item.listeners);
    if (text.literal) {
        record.PointHere(TextLiteralOffset).CString(*text.literal);
    }
    return record;
}

RecordBuilder MenuSpriteRecord(const NavigatableFields& item, const MenuSpriteFields& sprite) {
    RecordBuilder record;
    record.Zeros(MenuSpriteRecordSize);
    WriteNavigatable(record, item);
    record.SetU32(SpriteReferenceOffset, sprite.sprite.Encode())
        .SetI32(SpriteOffsetXOffset, sprite.offsetX)
        .SetI32(SpriteOffsetYOffset, sprite.offsetY)
        .SetI32(SpriteFrameCountOffset, sprite.frameCount)
        .SetI32(SpriteFrameOffset, sprite.frame)
        .SetF32(SpriteTimeOffset, sprite.time)
        .SetI32(SpriteAnimateOffset, sprite.animate)
        .SetI32(SpriteHiddenOffset, sprite.hidden)
        .SetI32(SpriteLanguageFrameOffset, sprite.languageFrame)
        .SetU32(SpriteStringsOffset, sprite.strings.Encode());
    AppendList(record, NavListenerListOffset, item.listeners);
    return record;
}

RecordBuilder MenuScreenRecord(const MenuScreenFields& f) {
    RecordBuilder record;
    record.Zeros(MenuScreenRecordSize);
    record.SetI32(ScreenXOffset, f.x)
        .SetI32(ScreenYOffset, f.y)
        .SetI32(ScreenWidthOffset, f.width)
        .SetI32(ScreenHeightOffset, f.height)
        .SetU16(ScreenPlacementOffset, f.placement)
        .SetI32(ScreenValue1Offset, f.value1)
        .SetI32(ScreenValue2Offset, f.value2)
        .SetI32(ScreenValue3Offset, f.value3)
        .SetI32(ScreenMuteOffset, f.mute)
        .SetF32(ScreenSavedGroup1Offset, f.savedGroup1)
        .SetF32(ScreenSavedGroup0Offset, f.savedGroup0)
        .SetI32(ScreenOpenOnLoadOffset, f.openOnLoad);
    AppendList(record, ScreenItemListOffset, f.items);
    return record;
}

RecordBuilder StringTableRecord(const std::vector<std::string>& strings) {
    RecordBuilder record;
    record.Zeros(StringTableRecordSize);
    record.SetI32(StringTableCountOffset, static_cast<int32_t>(strings.size()));
    if (strings.empty()) {
        return record;
    }
    const uint16_t count = Count16(strings.size());
    const size_t array = record.GetSize();
    record.SetU16(StringTableArrayOffset, static_cast<uint16_t>(array))
        .SetU16(StringTableArrayCountOffset, count);
    record.Zeros(4 * strings.size());
    for (size_t i = 0; i < strings.size(); ++i) {
        record.PointHere(array + 4 * i).CString(strings[i]);
    }
    return record;
}

RecordBuilder LocalizedStringTableRecord(int32_t language,
                                         const std::vector<std::optional<Reference>>& tables) {
    RecordBuilder record;
    record.Zeros(LocalizedTableRecordSize);
    record.SetI32(LocalizedLanguageOffset, language)
        .SetI32(LocalizedCountOffset, static_cast<int32_t>(tables.size()));
    if (tables.empty()) {
        return record;
    }
    const uint16_t count = Count16(tables.size());
    record.SetU16(LocalizedArrayOffset, static_cast<uint16_t>(record.GetSize()))
        .SetU16(LocalizedArrayCountOffset, count);
    for (const std::optional<Reference>& table : tables) {
        record.U32(Optional(table));
    }
    return record;
}

} // namespace archive
