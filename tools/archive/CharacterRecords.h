#pragma once

#include "graphics/character/CharacterRecord.h"
#include "graphics/character/CharacterVisualRecord.h"
#include "graphics/character/VisualInstanceWrapperRecord.h"
#include "tools/archive/RecordBuilder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Record builders of characters: the character record that character visuals (8004) and game objects embed,
// and the visual-instance wrapper (8003).
namespace archive {

struct Box {
    std::array<float, 3> min{};
    std::array<float, 3> max{};
};

// Writes the box (min, then max) at a position already written.
void SetBox(RecordBuilder& record, size_t at, const Box& box);

struct CharacterPartData {
    Reference transformation; // index 0, levels 0: none
    Reference visual;
    uint32_t bitsLow = 0;
    uint32_t bitsHigh = 0;
    std::optional<Box> box;
};

struct PartSetData {
    bool present = true;
    uint32_t flags = 0; // bit 0 looping
    float duration = 0.0f;
    std::array<float, 3> vector{};
    Box box;
    std::vector<CharacterPartData> parts; // partCount of them when present
};

struct CharacterData {
    int32_t partCount = 0;
    int32_t currentSet = 0;
    float phase = 0.0f;
    std::vector<PartSetData> sets;
};

// Appends a character record at the builder's end: the record, the part sets, their parts and boxes, and
// room for the poses. Its offsets count from the character's own start; gives that start.
size_t AppendCharacter(RecordBuilder& record, const CharacterData& character);

// Appends the character 4-aligned at the builder's end and stores its offset from the record start at field;
// the overload of an optional character leaves the field as it is without one.
void AppendCharacterAt(RecordBuilder& record, size_t field, const CharacterData& character);
void AppendCharacterAt(RecordBuilder& record, size_t field, const std::optional<CharacterData>& character);

// 8004: the character visual record, then the character.
RecordBuilder CharacterVisualRecord(const CharacterData& character);

// 8003: the wrapper of a visual instance.
RecordBuilder VisualInstanceWrapperRecord(Reference instance);

} // namespace archive
