/*
 * Builds the records of the computer's and the player's sleds on a shared base. SledRecord sizes
 * the record for the derived class, fills the common fields and appends the five characters; each
 * public builder then sets its own references inside the fixed part.
 */
#include "tools/archive/RaceRecords.h"

#include "game/world/race/SledRecord.h"

namespace archive {

namespace {

// The size must cover the derived class's fields too, because the characters are placed directly
// behind it and nothing can be inserted later.
RecordBuilder SledRecord(const SledData& sled, size_t size) {
    namespace layout = sled_record;
    RecordBuilder record;
    record.Zeros(size);
    record.SetRef(layout::kStartTransformationOffset, sled.startTransformation);
    record.SetF32(layout::kRopeLengthOffset, sled.ropeLength);
    for (size_t i = 0; i < sled.hitPoints.size(); ++i) {
        record.SetI32(layout::kHitPointsOffset + 4 * i, sled.hitPoints[i]);
    }
    record.SetF32(layout::kTowDistanceOffset, sled.towDistance);
    record.SetF32(layout::kGravityOffset, sled.gravity);
    record.SetRef(layout::kTrackOffset, sled.track);
    record.SetF32(layout::kBoostTimeOffset, sled.boostTime);
    record.SetI32(layout::kRacerIndexOffset, sled.racerIndex);
    record.SetRef(layout::kRacePanelOffset, sled.racePanel);
    // The sound references lie kSoundStride bytes apart rather than packed, so sound 3 is at three
    // strides from the first.
    for (size_t i = 0; i < sled.sounds.size(); ++i) {
        record.SetRef(layout::kRunSoundASampleOffset + layout::kSoundStride * i, sled.sounds[i]);
    }
    // The array order decides which field gets which character. The driver is element 2, so its
    // start is stored 8 bytes after kLeadCharacterOffset.
    for (size_t i = 0; i < sled.characters.size(); ++i) {
        const size_t start = AppendCharacter(record, sled.characters[i]);
        record.SetI32(layout::kLeadCharacterOffset + 4 * i, static_cast<int32_t>(start));
    }
    return record;
}

} // namespace

RecordBuilder AISledRecord(const SledData& sled, Reference racingLine, Reference rival) {
    RecordBuilder record = SledRecord(sled, ai_sled_record::kSize);
    // Overwrites bytes in the fixed part, so the characters already behind it keep their offsets.
    record.SetRef(ai_sled_record::kRacingLineOffset, racingLine);
    record.SetRef(ai_sled_record::kRivalOffset, rival);
    return record;
}

RecordBuilder MainActorSledRecord(const SledData& sled, Reference horn) {
    RecordBuilder record = SledRecord(sled, main_actor_sled_record::kSize);
    record.SetRef(main_actor_sled_record::kHornSampleOffset, horn);
    return record;
}

} // namespace archive
