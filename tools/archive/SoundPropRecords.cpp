/*
 * Builds fixed-size records by zeroing the full layout and then setting fields by offset. No data
 * follows the fixed part, and references are stored in their encoded form.
 */
#include "tools/archive/SoundPropRecords.h"

#include "game/world/display/TrackPositionRecord.h"
#include "game/world/sound/SoundPropRecord.h"
#include "tools/archive/GameActorRecords.h"

#include <bit>

namespace archive {

RecordBuilder SpeakerRecord(const Speaker& speaker) {
    namespace layout = speaker_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    record.SetU32(layout::kPlacementOffset, speaker.placement.Encode());
    record.SetU32(layout::kSampleOffset, speaker.sample.Encode());
    // Flags take a whole 32-bit word holding 1 or 0.
    record.SetU32(layout::kLoopOffset, speaker.loop ? 1 : 0);
    record.SetU32(layout::kActiveOffset, speaker.active ? 1 : 0);
    return record;
}

RecordBuilder LoudSpeakerRecord(Reference track, float loopSeconds) {
    namespace layout = loud_speaker_record;
    RecordBuilder record;
    ActorHeader(record);
    // The header already takes up part of the layout, so only the rest is zeroed; these zeros also
    // stand for the empty sound sequence.
    record.Zeros(layout::kSize - record.GetSize());
    record.SetU32(layout::kTrackOffset, track.Encode());
    // Stores the float's bit pattern, not a converted integer: 1.0f becomes 0x3F800000.
    record.SetU32(layout::kLoopRampOffset, std::bit_cast<uint32_t>(loopSeconds));
    return record;
}

RecordBuilder TrackPositionRecord(Reference font) {
    namespace layout = track_position_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    record.SetU32(layout::kFontOffset, font.Encode());
    return record;
}

} // namespace archive
