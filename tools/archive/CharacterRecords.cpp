/*
 * Lays a character out as one run of bytes in a RecordBuilder: the header, an entry per part set,
 * the parts and boxes of the present sets, and last a zeroed pose per part. Each block is reserved
 * with zeros first and filled in afterwards, and a link to a block is written just before that
 * block is appended. Links inside a character count from its own start, so the same routine serves
 * the standalone visual record and characters embedded in larger records. AppendCharacterAt adds
 * the link from the host record.
 */
#include "tools/archive/CharacterRecords.h"

#include <stdexcept>

namespace archive {

void SetBox(RecordBuilder& record, size_t at, const Box& box) {
    for (size_t axis = 0; axis < 3; ++axis) {
        // Axis 1 puts min at at + 4 and max at at + 16, so a box takes 24 bytes.
        record.SetF32(at + 4 * axis, box.min[axis]).SetF32(at + 12 + 4 * axis, box.max[axis]);
    }
}

namespace {

// Stores in the field at field the current position counted from start.
void PointFrom(RecordBuilder& record, size_t start, size_t field) {
    // The builder's current end is what gets stored, so this has to run right before the target is
    // appended. With start 64 and the end at 100, the field receives 36.
    record.SetU32(field, static_cast<uint32_t>(record.GetSize() - start));
}

} // namespace

size_t AppendCharacter(RecordBuilder& record, const CharacterData& character) {
    const size_t start = record.GetSize();
    record.Zeros(kCharacterRecordSize);
    record.SetI32(start + kCharacterSetCountOffset, static_cast<int32_t>(character.sets.size()));
    record.SetI32(start + kCharacterPartCountOffset, character.partCount);
    record.SetI32(start + kCharacterCurrentSetOffset, character.currentSet);
    record.SetF32(start + kCharacterPhaseOffset, character.phase);

    PointFrom(record, start, start + kCharacterSetTableOffset);
    std::vector<size_t> sets;
    for (const PartSetData& set : character.sets) {
        const size_t at = record.GetSize();
        // Kept for the second pass: parts may only follow once all set entries lie next to each
        // other.
        sets.push_back(at);
        record.Zeros(kCharacterPartSetSize);
        record.SetU32(at + kCharacterPartSetPresentOffset, set.present ? 1 : 0);
        record.SetU32(at + kCharacterPartSetFlagsOffset, set.flags);
        record.SetF32(at + kCharacterPartSetDurationOffset, set.duration);
        for (size_t axis = 0; axis < 3; ++axis) {
            record.SetF32(at + kCharacterPartSetVectorOffset + 4 * axis, set.vector[axis]);
        }
        SetBox(record, at + kCharacterPartSetBoxOffset, set.box);
    }
    for (size_t s = 0; s < character.sets.size(); ++s) {
        const PartSetData& set = character.sets[s];
        // An absent set keeps its entry, but its part array field stays 0 and its parts are
        // ignored.
        if (!set.present) {
            continue;
        }
        // The part count is stored once for the whole character, so each present set has to match
        // it exactly. The exception leaves the builder partly written.
        if (set.parts.size() != static_cast<size_t>(character.partCount)) {
            throw std::invalid_argument("part set without partCount parts");
        }
        PointFrom(record, sets[s], sets[s] + kCharacterPartSetPartArrayOffset);
        std::vector<size_t> parts;
        for (const CharacterPartData& part : set.parts) {
            const size_t at = record.GetSize();
            parts.push_back(at);
            record.Zeros(kCharacterPartSize);
            record.SetRef(at + kCharacterPartTransformationOffset, part.transformation);
            record.SetRef(at + kCharacterPartVisualOffset, part.visual);
            record.SetU32(at + kCharacterPartBitsLowOffset, part.bitsLow);
            record.SetU32(at + kCharacterPartBitsHighOffset, part.bitsHigh);
        }
        // Boxes wait until the set's parts are all down, which keeps the part array contiguous. A
        // part without a box keeps 0 in its box field.
        for (size_t p = 0; p < set.parts.size(); ++p) {
            if (set.parts[p].box) {
                PointFrom(record, parts[p], parts[p] + kCharacterPartBoxOffset);
                const size_t at = record.GetSize();
                record.Zeros(kCharacterBoxSize);
                SetBox(record, at, *set.parts[p].box);
            }
        }
    }
    PointFrom(record, start, start + kCharacterPoseArrayOffset);
    record.Zeros(kCharacterPoseSize * static_cast<size_t>(character.partCount));
    return start;
}

RecordBuilder CharacterVisualRecord(const CharacterData& character) {
    RecordBuilder record;
    record.Zeros(kCharacterVisualRecordSize);
    record.PointHere(kCharacterVisualCharacterOffset);
    AppendCharacter(record, character);
    return record;
}

RecordBuilder VisualInstanceWrapperRecord(Reference instance) {
    RecordBuilder record;
    record.Zeros(kVisualInstanceWrapperRecordSize).SetRef(kVisualInstanceWrapperInstanceOffset, instance);
    return record;
}

void AppendCharacterAt(RecordBuilder& record, size_t field, const CharacterData& character) {
    record.Align(4);
    // The character is appended while the argument is evaluated, and its start is then stored.
    // This offset counts from the record start, unlike the links inside the character.
    record.SetU32(field, static_cast<uint32_t>(AppendCharacter(record, character)));
}

void AppendCharacterAt(RecordBuilder& record, size_t field, const std::optional<CharacterData>& character) {
    if (character) {
        AppendCharacterAt(record, field, *character);
    }
}

} // namespace archive
