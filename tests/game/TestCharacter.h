#pragma once

#include "foundation/util/ObjectArena.h"
#include "graphics/character/Character.h"
#include "tools/archive/CharacterRecords.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// A character record of partCount parts without transformation or visual, one clip per duration.
inline archive::CharacterData BareCharacter(int32_t partCount, const std::vector<float>& durations) {
    archive::CharacterData data;
    data.partCount = partCount;
    for (float duration : durations) {
        archive::PartSetData set;
        set.duration = duration;
        set.parts.resize(static_cast<size_t>(partCount));
        data.sets.push_back(set);
    }
    return data;
}

inline archive::CharacterData OnePartCharacter(const std::vector<float>& durations = {1.0f}) {
    return BareCharacter(1, durations);
}

// A one-part character whose part has the box and the category (high bits 1); one part set per clip duration,
// each with the flags and vector given (bit 0: the animation moves the character by the vector).
inline archive::CharacterData BoxedCharacter(const std::vector<float>& durations, const archive::Box& box,
                                             uint32_t category = 0x18, uint32_t flags = 0,
                                             std::array<float, 3> movement = {}) {
    archive::CharacterData data;
    data.partCount = 1;
    for (float duration : durations) {
        archive::PartSetData set;
        set.duration = duration;
        set.flags = flags;
        set.vector = movement;
        archive::CharacterPartData part;
        part.bitsLow = category;
        part.bitsHigh = 1;
        part.box = box;
        set.parts.push_back(part);
        data.sets.push_back(set);
    }
    return data;
}

// Characters bound over records kept here.
class TestCharacters {
public:
    CCharacter* Bind(const archive::CharacterData& data) {
        archive::RecordBuilder record;
        archive::AppendCharacter(record, data);
        const std::vector<uint8_t>& bytes = images_.emplace_back(record.GetBytes());
        CCharacter* character = arena_.Make<CCharacter>();
        std::string error;
        EXPECT_TRUE(character->Bind(ByteView(bytes.data(), bytes.size()), arena_, error)) << error;
        return character;
    }
    CCharacter* Make(const std::vector<float>& durations) { return Bind(OnePartCharacter(durations)); }

private:
    ObjectArena arena_;
    std::deque<std::vector<uint8_t>> images_;
};
