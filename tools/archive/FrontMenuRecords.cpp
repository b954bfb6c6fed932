#include "tools/archive/FrontMenuRecords.h"

#include "game/front/menus/SettingsMenuRecord.h"
#include "game/front/menus/StartMenuRecord.h"

namespace archive {
namespace {

void SetOptionalRef(RecordBuilder& record, size_t position, const std::optional<Reference>& reference) {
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
    record.SetU32(layout::kContinueSceneOffset, data.continueScene);
    record.SetU32(layout::kNewGameSceneOffset, data.newGameScene);
    SetOptionalRef(record, layout::kStringTableOffset, data.stringTable);
    SetOptionalRef(record, layout::kFontOffset, data.font);
    SetOptionalRef(record, layout::kSound1Offset, data.sound1);
    SetOptionalRef(record, layout::kSound2Offset, data.sound2);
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

} // namespace archive
