#include "tools/archive/CharacterRecords.h"

#include <stdexcept>

namespace archive {
namespace {

constexpr size_t kPartSetSize = 56;
constexpr size_t kPartSize = 32;
constexpr size_t kPoseSize = 48;

void WriteBox(RecordBuilder& record, const Box& box) {
    for (float v : box.min) {
        record.F32(v);
    }
    for (float v : box.max) {
        record.F32(v);
    }
}

uint32_t From(const RecordBuilder& record, size_t start) {
    return static_cast<uint32_t>(record.GetSize() - start);
}

} // namespace

size_t AppendCharacter(RecordBuilder& record, const CharacterData& character) {
    const size_t start = record.GetSize();
    record.U32(0).U32(0).I32(static_cast<int32_t>(character.sets.size())).I32(character.partCount);
    const size_t setTable = record.OffsetField();
    record.I32(character.currentSet).F32(character.phase);
    const size_t poseArray = record.OffsetField();

    record.SetU32(setTable, From(record, start));
    std::vector<size_t> sets;
    for (const PartSetData& set : character.sets) {
        sets.push_back(record.GetSize());
        record.U32(set.present ? 1 : 0).U32(0).U32(set.flags).F32(set.duration);
        for (float v : set.vector) {
            record.F32(v);
        }
        WriteBox(record, set.box);
        record.U32(0);
    }
    for (size_t s = 0; s < character.sets.size(); ++s) {
        const PartSetData& set = character.sets[s];
        if (!set.present) {
            continue;
        }
        if (set.parts.size() != static_cast<size_t>(character.partCount)) {
            throw std::invalid_argument("part set without partCount parts");
        }
        record.SetU32(sets[s] + kPartSetSize - 4, From(record, sets[s]));
        std::vector<size_t> parts;
        for (const CharacterPartData& part : set.parts) {
            parts.push_back(record.GetSize());
            record.U32(0).U32(0).Ref(part.transformation).U32(0).Ref(part.visual);
            record.U32(part.bitsLow).U32(part.bitsHigh).U32(0);
        }
        for (size_t p = 0; p < set.parts.size(); ++p) {
            if (set.parts[p].box) {
                record.SetU32(parts[p] + kPartSize - 4, From(record, parts[p]));
                WriteBox(record, *set.parts[p].box);
            }
        }
    }
    record.SetU32(poseArray, From(record, start));
    record.Zeros(kPoseSize * static_cast<size_t>(character.partCount));
    return start;
}

RecordBuilder CharacterVisualRecord(const CharacterData& character) {
    RecordBuilder record;
    record.U32(0).U32(0).U32(12);
    AppendCharacter(record, character);
    return record;
}

RecordBuilder VisualInstanceWrapperRecord(Reference instance) {
    RecordBuilder record;
    record.U32(0).Ref(instance);
    return record;
}

} // namespace archive
