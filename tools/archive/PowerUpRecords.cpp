/*
 * Builds a power-up record by overwriting a zero-filled fixed part and then adding the optional
 * character, which has to come after the fixed part is complete.
 */
#include "tools/archive/PowerUpRecords.h"

#include "game/world/actor/ClientInfoRecord.h"
#include "game/world/powerup/PowerUpRecord.h"

namespace archive {

RecordBuilder PowerUpRecord(const PowerUpData& data) {
    namespace layout = power_up_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    record.SetRef(layout::kTrackOffset, data.track);
    record.SetI16(layout::kScoreOffset, data.score);
    record.SetI16(layout::kLivesOffset, data.lives);
    record.SetI16(layout::kHealthOffset, data.health);
    record.SetU8(layout::kCheckpointOffset, data.checkpoint ? 1 : 0);
    record.SetI32(layout::kStateOffset, data.state);
    // Written as a raw word, unlike the sounds below, which are references made of an index and
    // levels.
    record.SetU32(layout::kCollectSoundOffset, data.storedCollectSound);
    // The window belongs to the nested client info record, so its offsets are relative to
    // kClientInfoOffset.
    record.SetI32(layout::kClientInfoOffset + client_info_record::kWindowStartOffset, data.windowStart);
    record.SetI32(layout::kClientInfoOffset + client_info_record::kWindowEndOffset, data.windowEnd);
    record.SetF32(layout::kAppearDurationOffset, data.appearDuration);
    record.SetI32(layout::kAppearModeOffset, data.appearMode);
    record.SetRef(layout::kLivesSoundOffset, data.livesSound);
    record.SetRef(layout::kHealthSoundOffset, data.healthSound);
    record.SetRef(layout::kCheckpointSoundOffset, data.checkpointSound);
    // Without a character, nothing is added and the record stays kSize bytes long.
    if (data.character) {
        AppendCharacterAt(record, layout::kCharacterOffset, *data.character);
    }
    return record;
}

} // namespace archive
