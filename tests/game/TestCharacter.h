#pragma once

#include "foundation/util/ObjectArena.h"
#include "graphics/character/Character.h"
#include "tools/archive/CharacterRecords.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

// A character record of one part without transformation or visual, one clip per duration.
inline archive::CharacterData OnePartCharacter(const std::vector<float>& durations = {1.0f}) {
    archive::CharacterData data;
    data.partCount = 1;
    for (float duration : durations) {
        archive::PartSetData set;
        set.duration = duration;
        set.parts.resize(1);
        data.sets.push_back(set);
    }
    return data;
}

// Characters of OnePartCharacter's records, bound over records kept here.
class TestCharacters {
public:
    CCharacter* Make(const std::vector<float>& durations) {
        archive::RecordBuilder record;
        archive::AppendCharacter(record, OnePartCharacter(durations));
        const std::vector<uint8_t>& bytes = images_.emplace_back(record.GetBytes());
        CCharacter* character = arena_.Make<CCharacter>();
        std::string error;
        EXPECT_TRUE(character->Bind(ByteView(bytes.data(), bytes.size()), arena_, error)) << error;
        return character;
    }

private:
    ObjectArena arena_;
    std::deque<std::vector<uint8_t>> images_;
};
