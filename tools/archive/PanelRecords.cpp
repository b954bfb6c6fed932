/*
 * Turns the description of a score panel, race panel or race starter into the bytes of its record.
 * Each builder works alone: it fills a fresh record with zeros to the layout's size, then
 * overwrites fields at the offsets given by the game's layout headers. The zeros must come first,
 * because fields are set in bytes that already exist. Values are stored as given, so their ranges
 * are up to the caller.
 */
#include "tools/archive/PanelRecords.h"

#include "game/front/panel/RaceStarterRecord.h"
#include "game/front/panel/ScorePanelRaceRecord.h"
#include "game/front/panel/ScorePanelRecord.h"
#include "game/world/actor/ClientInfoRecord.h"

namespace archive {

namespace {

// An absent reference gives the word 0, the same word as a Reference with index 0 and levels 0, so
// the two look alike in the record. Index 5 with 2 levels gives 0x00020005.
uint32_t OptionalReference(const std::optional<Reference>& reference) {
    return reference ? reference->Encode() : 0;
}

} // namespace

RecordBuilder ScorePanelRecord(const ScorePanel& panel) {
    namespace layout = score_panel_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    record.SetRef(layout::kFontOffset, panel.font);
    record.SetRef(layout::kLivesIconOffset, panel.livesIcon);
    record.SetRef(layout::kHealthSpriteOffset, panel.health);
    record.SetRef(layout::kScoreIconOffset, panel.scoreIcon);
    record.SetRef(layout::kClockIconOffset, panel.clockIcon);
    record.SetU32(layout::kScoreSoundOffset, OptionalReference(panel.scoreSound));
    record.SetU32(layout::kHealthSoundOffset, OptionalReference(panel.healthSound));
    record.SetU32(layout::kLifeSoundOffset, OptionalReference(panel.lifeSound));
    return record;
}

RecordBuilder ScorePanelRaceRecord(const ScorePanelRace& panel) {
    namespace layout = score_panel_race_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    record.SetRef(layout::kFontOffset, panel.font);
    record.SetRef(layout::kScoreIconOffset, panel.scoreIcon);
    record.SetRef(layout::kClockIconOffset, panel.clockIcon);
    // The offsets come from a table indexed by racer, so kPortraitOffsets needs an entry for each
    // of the four portraits.
    for (size_t racer = 0; racer < panel.portraits.size(); ++racer) {
        record.SetRef(layout::kPortraitOffsets[racer], panel.portraits[racer]);
    }
    record.SetRef(layout::kFinishMarkerOffset, panel.finishMarker);
    record.SetRef(layout::kLapIconOffset, panel.lapIcon);
    record.SetRef(layout::kResultTargetOffset, panel.resultTarget);
    record.SetRef(layout::kSceneControllerOffset, panel.sceneController);
    record.SetRef(layout::kFinalLapSoundOffset, panel.finalLapSound);
    record.SetRef(layout::kWinningSoundOffset, panel.winningSound);
    record.SetU32(layout::kScoreSoundOffset, OptionalReference(panel.scoreSound));
    return record;
}

RecordBuilder RaceStarterRecord(const RaceStarter& starter) {
    namespace layout = race_starter_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    // The window sits in a client info record nested at kClientInfoOffset, hence the added
    // offsets. The default end of 1000 has to be written, since the zero fill would leave an end
    // of 0.
    record.SetI32(layout::kClientInfoOffset + client_info_record::kWindowStartOffset, starter.windowStart);
    record.SetI32(layout::kClientInfoOffset + client_info_record::kWindowEndOffset, starter.windowEnd);
    record.SetRef(layout::kFontOffset, starter.font);
    // The targets are consecutive 4-byte words: target 3 lands 12 bytes after kTargetOffset.
    for (size_t i = 0; i < starter.targets.size(); ++i) {
        record.SetRef(layout::kTargetOffset + 4 * i, starter.targets[i]);
    }
    record.SetRef(layout::kTickSoundOffset, starter.tickSound);
    record.SetRef(layout::kStartSoundOffset, starter.startSound);
    return record;
}

} // namespace archive
