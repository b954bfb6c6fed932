#pragma once

#include "tools/archive/CharacterRecords.h"
#include "tools/archive/RecordBuilder.h"

#include <cstdint>
#include <optional>

// Record builders of the front end's option menus: the start menu (class id 10808).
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

} // namespace archive
