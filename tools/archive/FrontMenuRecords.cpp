/*
 * Converts the option menu structs into records. Each builder reserves its fixed part as zeros and
 * fills it by offset, and a reference that is not given leaves its zeros in place. The start and
 * end-of-level menus then append their characters behind the fixed part and store where each
 * begins, while the settings and select records end with the fixed part. The select menu takes its
 * data by cell and spreads it over several areas, some of them reordered through slot tables.
 */
#include "tools/archive/FrontMenuRecords.h"

#include "game/front/menus/EndOfLevelMenuRecord.h"
#include "game/front/menus/SelectMenuRecord.h"
#include "game/front/menus/SettingsMenuRecord.h"
#include "game/front/menus/StartMenuRecord.h"

namespace archive {
namespace {

void SetOptionalRef(RecordBuilder& record, size_t position, const std::optional<Reference>& reference) {
    // Nothing is written for a missing reference, so the position must already hold zeros for it
    // to read as absent.
    if (reference) {
        record.SetRef(position, *reference);
    }
}

} // namespace

RecordBuilder StartMenuRecord(const StartMenuData& data) {
    namespace layout = start_menu_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    SetOptionalRef(record, layout::kStartScreenOffset, data.startScreen);
    SetOptionalRef(record, layout::kDifficultyScreenOffset, data.difficultyScreen);
    SetOptionalRef(record, layout::kExitScreenOffset, data.exitScreen);
    SetOptionalRef(record, layout::kSceneControllerOffset, data.sceneController);
    // Scene numbers are written as they are, so a 0 that was set and the default 0 look the same
    // in the record.
    record.SetU32(layout::kContinueSceneOffset, data.continueScene);
    record.SetU32(layout::kNewGameSceneOffset, data.newGameScene);
    SetOptionalRef(record, layout::kStringTableOffset, data.stringTable);
    SetOptionalRef(record, layout::kFontOffset, data.font);
    SetOptionalRef(record, layout::kSound1Offset, data.sound1);
    SetOptionalRef(record, layout::kSound2Offset, data.sound2);
    // AppendCharacter runs first, as the argument, and returns the start that is then stored.
    // Nothing else was appended before it, so the character begins at layout::kSize.
    record.SetU32(layout::kCharacterOffset, static_cast<uint32_t>(AppendCharacter(record, data.character)));
    return record;
}

RecordBuilder SettingsMenuRecord(const SettingsMenuData& data) {
    namespace layout = settings_menu_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    SetOptionalRef(record, layout::kSettingsScreenOffset, data.settingsScreen);
    SetOptionalRef(record, layout::kMusicSliderOffset, data.musicSlider);
    SetOptionalRef(record, layout::kEffectsSliderOffset, data.effectsSlider);
    SetOptionalRef(record, layout::kOutputTextOffset, data.outputText);
    record.SetU32(layout::kOutputOnStringOffset, data.outputOnString);
    record.SetU32(layout::kOutputOffStringOffset, data.outputOffString);
    return record;
}

RecordBuilder SelectMenuRecord(const SelectMenuData& data) {
    namespace layout = select_menu_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    SetOptionalRef(record, layout::kExitScreenOffset, data.exitScreen);
    SetOptionalRef(record, layout::kSceneControllerOffset, data.sceneController);
    for (size_t cell = 0; cell < layout::kCellCount; ++cell) {
        // The exit cell has no stored scene index, so whatever sceneIndices[6] holds is dropped.
        // Its marker and links are still written below.
        if (cell != 6) {
            // Scene indices are not stored in cell order: a slot of 2 for a cell would put its
            // value 8 bytes into the area.
            record.SetU32(layout::kSceneIndicesOffset + 4 * layout::kSceneIndexSlot[cell],
                          static_cast<uint32_t>(data.sceneIndices[cell]));
        }
        SetOptionalRef(record, layout::kMarkersOffset + 4 * layout::kMarkerSlot[cell], data.markers[cell]);
        // Links do follow cell order, one block of kCellLinkSize bytes per cell, so cell 2 starts
        // two blocks in.
        const size_t link = layout::kCellLinksOffset + cell * layout::kCellLinkSize;
        const SelectCellLinkData& cellLink = data.links[cell];
        // The four directions are consecutive 32-bit values. The cast keeps the bits, so the
        // default -1 is stored as 0xFFFFFFFF.
        record.SetU32(link, static_cast<uint32_t>(cellLink.left));
        record.SetU32(link + 4, static_cast<uint32_t>(cellLink.right));
        record.SetU32(link + 8, static_cast<uint32_t>(cellLink.up));
        record.SetU32(link + 12, static_cast<uint32_t>(cellLink.down));
        // The 8-bit value is widened to fill a 32-bit field.
        record.SetU32(link + layout::kCellLinkOpenOffset, cellLink.open);
    }
    SetOptionalRef(record, layout::kColumnIndicatorOffset, data.columnIndicator);
    // Entry 0 belongs to cell 3, and the slot table then decides where it lands in the stored
    // area.
    for (size_t lower = 0; lower < layout::kMarkedValueSlot.size(); ++lower) {
        record.SetU32(layout::kMarkedValuesOffset + 4 * layout::kMarkedValueSlot[lower],
                      static_cast<uint32_t>(data.markedValues[lower]));
    }
    SetOptionalRef(record, layout::kMoveSoundOffset, data.moveSound);
    SetOptionalRef(record, layout::kConfirmSoundOffset, data.confirmSound);
    SetOptionalRef(record, layout::kFontOffset, data.font);
    SetOptionalRef(record, layout::kStringTableOffset, data.stringTable);
    for (size_t sprite = 0; sprite < layout::kSpriteCount; ++sprite) {
        // Each sprite has a fixed place, so a missing one leaves a zero gap and the later ones do
        // not move up.
        SetOptionalRef(record, layout::kSpritesOffset + 4 * sprite, data.sprites[sprite]);
    }
    return record;
}

RecordBuilder EndOfLevelMenuRecord(const EndOfLevelMenuData& data) {
    namespace layout = end_of_level_menu_record;
    RecordBuilder record;
    record.Zeros(layout::kSize);
    SetOptionalRef(record, layout::kPanelOffset, data.panel);
    record.SetU32(layout::kTitleStringOffset, static_cast<uint32_t>(data.titleString));
    record.SetU32(layout::kSubtitleStringOffset, static_cast<uint32_t>(data.subtitleString));
    SetOptionalRef(record, layout::kFontOffset, data.font);
    SetOptionalRef(record, layout::kStringTableOffset, data.stringTable);
    record.SetU32(layout::kTotalOffset, static_cast<uint32_t>(data.total));
    SetOptionalRef(record, layout::kSceneControllerOffset, data.sceneController);
    record.SetU32(layout::kLevelNumberOffset, static_cast<uint32_t>(data.levelNumber));
    for (size_t sprite = 0; sprite < layout::kSpriteCount; ++sprite) {
        SetOptionalRef(record, layout::kSpritesOffset + 4 * sprite, data.sprites[sprite]);
    }
    SetOptionalRef(record, layout::kEventClientOffset, data.eventClient);
    for (size_t sound = 0; sound < layout::kSoundCount; ++sound) {
        // The sound fields come from a list of offsets, one per sound, instead of a base and a
        // stride as for the sprites.
        SetOptionalRef(record, layout::kSoundOffsets[sound], data.sounds[sound]);
    }
    // The transition begins at layout::kSize and the background right where the transition ends.
    // Since the transition's length varies with its sets and parts, the second offset is known
    // only after the first append.
    record.SetU32(layout::kTransitionOffset, static_cast<uint32_t>(AppendCharacter(record, data.transition)));
    record.SetU32(layout::kBackgroundOffset, static_cast<uint32_t>(AppendCharacter(record, data.background)));
    return record;
}

} // namespace archive
