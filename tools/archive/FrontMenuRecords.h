#pragma once

#include "tools/archive/CharacterRecords.h"
#include "tools/archive/RecordBuilder.h"

#include <array>
#include <cstdint>
#include <optional>

// Record builders of the front end's option menus: the start menu (class id 10808), the settings menu
// (10810), the level-select screen (10815) and the end-of-level menu (10807).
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

struct SelectCellLinkData {
    int32_t left = -1;
    int32_t right = -1;
    int32_t up = -1;
    int32_t down = -1;
    uint8_t open = 0;
};

struct SelectMenuData {
    std::optional<Reference> exitScreen;
    std::optional<Reference> sceneController;
    // By cell (entry 6, the exit's, is not stored).
    std::array<int32_t, 8> sceneIndices{};
    std::optional<Reference> columnIndicator;
    // By cell 0 to 5, then the exit cell's two.
    std::array<std::optional<Reference>, 8> markers;
    // Of cells 3, 4 and 5.
    std::array<int32_t, 3> markedValues{};
    // As stored; the screen sets most of them itself.
    std::array<SelectCellLinkData, 8> links{};
    std::optional<Reference> moveSound;
    std::optional<Reference> confirmSound;
    std::optional<Reference> font;
    std::optional<Reference> stringTable;
    // Beside the third, second and best time, the collection mark, the percentage, the header.
    std::array<std::optional<Reference>, 6> sprites;
};

RecordBuilder SelectMenuRecord(const SelectMenuData& data);

struct EndOfLevelMenuData {
    std::optional<Reference> panel;
    int32_t titleString = 0;
    int32_t subtitleString = 0;
    std::optional<Reference> font;
    std::optional<Reference> stringTable;
    int32_t total = 0;
    std::optional<Reference> sceneController;
    int32_t levelNumber = 0;
    // Both embedded after the record: the transition, and the background (set 0 the intro, then set 1).
    CharacterData transition;
    CharacterData background;
    // The medals of places 1 to 3, the time-line icon, the count-line icon, the 90 % mark and the bar.
    std::array<std::optional<Reference>, 7> sprites;
    std::optional<Reference> eventClient;
    std::array<std::optional<Reference>, 8> sounds;
};

RecordBuilder EndOfLevelMenuRecord(const EndOfLevelMenuData& data);

} // namespace archive
