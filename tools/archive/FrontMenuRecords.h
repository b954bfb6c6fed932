#pragma once

#include "tools/archive/CharacterRecords.h"
#include "tools/archive/RecordBuilder.h"

#include <cstdint>
#include <optional>

// Record builders of the front end's option menus: the start menu (class id 10808) and the settings menu
// (10810).
namespace archive {

struct StartMenuData {
    std::optional<Reference> startScreen;
    std::optional<Reference> difficultyScreen;
    std::optional<Reference> exitScreen;
    std::optional<Reference> sceneController;
    uint32_t continueScene = 0;
    uint32_t newGameScene = 0;
    // Embedded after the record; its part sets 7, 8 and 9 are the intro, the open screen and the leaving.
    CharacterData character;
    std::optional<Reference> stringTable;
    std::optional<Reference> font;
    std::optional<Reference> sound1;
    std::optional<Reference> sound2;
};

RecordBuilder StartMenuRecord(const StartMenuData& data);

struct SettingsMenuData {
    std::optional<Reference> settingsScreen;
    // Menu sprites (items 400 and 401) and a menu text.
    std::optional<Reference> musicSlider;
    std::optional<Reference> effectsSlider;
    std::optional<Reference> outputText;
    uint32_t outputOnString = 0;
    uint32_t outputOffString = 0;
};

RecordBuilder SettingsMenuRecord(const SettingsMenuData& data);

} // namespace archive
