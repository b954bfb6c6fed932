#pragma once

#include "tools/archive/RecordBuilder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Record builders of the menu library's resource types: navigatable items (6031), texts (6001) and
// frame-rate displays (8006), sprites (6005), screens (6000), string tables (6006) and localized string
// tables (6007). Optional references that are absent are stored as 0; a present reference must not encode
// as 0 (entry 0 of the same scope), which the records read as none.
namespace archive {

// The menu-item part of every item record.
struct MenuItemFields {
    int32_t focused = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::optional<Reference> parent;
    uint16_t placement = 0;
    int32_t id = 0;
};

struct NavigatableFields {
    MenuItemFields item;
    std::vector<Reference> listeners;
    // Up, down, left, right.
    std::array<std::optional<Reference>, 4> neighbours;
    // Sample descriptors of up, down, left, right, cross, start, square, circle.
    std::array<std::optional<Reference>, 8> sounds;
    uint32_t promptMask = 0;
    Reference promptFont;
    Reference promptStrings;
};

struct MenuTextFields {
    int32_t stringIndex = 0;
    // Shown instead of the table entry when set.
    std::optional<std::string> literal;
    int16_t colour1 = 128;
    uint8_t colour2 = 128;
    uint8_t colour3 = 128;
    Reference font;
    Reference strings;
    int32_t blink = 0;
    float scale = 1.0f;
    int32_t language = -1;
};

struct MenuSpriteFields {
    Reference sprite;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t frameCount = 0;
    int32_t frame = 0;
    float time = 0.0f;
    int32_t animate = 0;
    int32_t hidden = 0;
    int32_t languageFrame = 0;
    Reference strings;
};

struct MenuScreenFields {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t placement = 0;
    std::vector<Reference> items;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    int32_t mute = 0;
    float savedGroup1 = 0.0f;
    float savedGroup0 = 0.0f;
    int32_t openOnLoad = 0;
};

// 336 bytes, then the listener list.
RecordBuilder NavigatableItemRecord(const NavigatableFields& fields);
// 380 bytes, then the listener list and the literal text. Also the frame-rate display's record.
RecordBuilder MenuTextRecord(const NavigatableFields& item, const MenuTextFields& text);
// 376 bytes, then the listener list.
RecordBuilder MenuSpriteRecord(const NavigatableFields& item, const MenuSpriteFields& sprite);
// 88 bytes, then the item list.
RecordBuilder MenuScreenRecord(const MenuScreenFields& fields);
// 12 bytes, then the string offsets and the strings.
RecordBuilder StringTableRecord(const std::vector<std::string>& strings);
// 20 bytes, then one reference per language (absent: no table for that language).
RecordBuilder LocalizedStringTableRecord(int32_t language,
                                         const std::vector<std::optional<Reference>>& tables);

} // namespace archive
