/*
 * Builds the boss head record: a zeroed fixed part filled in by layout offsets, followed by the
 * optional signal list and then the optional character. The list's offset is taken from the
 * current record size, so appending anything earlier would move the list.
 */
#include "tools/archive/BossRecords.h"

#include "game/world/actor/ClientInfoRecord.h"
#include "game/world/boss/ScyllaHeadRecord.h"

namespace archive {

RecordBuilder BossHeadRecord(const BossHead& head) {
    namespace layout = scylla_head_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    record.SetI32(layout::kHitCountOffset, head.hitCount);
    record.SetRef(layout::kTrackOffset, head.track);
    record.SetRef(layout::kProjectileOffset, head.projectile);
    record.SetRef(layout::kTargetOffset, head.target);
    record.SetI32(layout::kAimModeOffset, head.aimMode);
    record.SetF32(layout::kReleasePhaseOffset, head.releasePhase);
    record.SetF32(layout::kProjectileSpeedOffset, head.projectileSpeed);
    record.SetF32(layout::kAimHeightOffset, head.aimHeight);
    record.SetF32(layout::kRangeOffset, head.range);
    record.SetF32(layout::kTrackDurationOffset, head.trackDuration);
    record.SetRef(layout::kDeathClientOffset, head.deathClient);
    // Slots lie kSoundSlotSize apart and only the reference at the start of each is set; anything
    // else in a slot stays zero.
    for (size_t i = 0; i < head.sounds.size(); ++i) {
        record.SetRef(layout::kSoundSlotsOffset + i * layout::kSoundSlotSize, head.sounds[i]);
    }
    for (size_t i = 0; i < 3; ++i) {
        record.SetF32(layout::kSpeedDivisorsOffset + i * 4, head.speedDivisors[i]);
        record.SetF32(layout::kShotIntervalsOffset + i * 4, head.shotIntervals[i]);
    }
    record.SetI32(layout::kCloseRangeFlagOffset, head.closeRangeFlag);
    record.SetI32(layout::kKilledFlagOffset, head.killedFlag);
    // The client info is embedded, so its own field offsets are added to its place in the head
    // record.
    record.SetI32(layout::kClientInfoOffset + client_info_record::kWindowStartOffset, head.windowStart);
    record.SetI32(layout::kClientInfoOffset + client_info_record::kWindowEndOffset, head.windowEnd);
    record.SetRef(layout::kHurtEffectOffset, head.hurtEffect);
    // The word holds only an offset; the length follows from hitCount. With hitCount 3 and one
    // target, the list is that target and two empty references, while surplus targets are dropped.
    // Without a list the offset stays 0.
    if (head.hasSignalList) {
        record.SetU32(layout::kSignalListOffset, static_cast<uint32_t>(record.GetSize()));
        for (int32_t i = 0; i < head.hitCount; ++i) {
            const size_t at = static_cast<size_t>(i);
            record.Ref(at < head.signalTargets.size() ? head.signalTargets[at] : Reference{});
        }
    }
    // Comes after the list, which therefore starts right behind the fixed part with or without a
    // character.
    if (head.character) {
        AppendCharacterAt(record, layout::kCharacterOffset, *head.character);
    }
    return record;
}

} // namespace archive
