/*
 * Builds the end-of-level menu record with its English and German texts, reserving the menu's
 * place before the texts so that it comes first.
 */
#include "tools/demo/DemoEndOfLevel.h"

#include "game/front/menus/EndOfLevelMenuRecord.h"
#include "tools/archive/FrontMenuRecords.h"

namespace demo {
namespace {

// Indexes into both text lists given to AddMenuStrings, so a change of order here needs the same
// in each list: Subtitle is 2, "Well done" and "Gut gemacht".
enum EndOfLevelString : int32_t { Title, Prompt, Subtitle };

} // namespace

archive::Reference AddEndOfLevel(ExtraList& list, archive::Reference panel, int32_t total,
                                 int32_t levelNumber) {
    // Fill completes this place once the string table's reference is known.
    const archive::Reference menu = list.Reserve();
    archive::EndOfLevelMenuData data;
    data.stringTable = AddMenuStrings(list, {"Level complete", "Next", "Well done"},
                                      {"Level geschafft", "Weiter", "Gut gemacht"});
    data.panel = panel;
    data.titleString = Title;
    data.subtitleString = Subtitle;
    data.font = archive::Reference{kFontEntry};
    data.total = total;
    data.sceneController = archive::Reference{kSceneControllerEntry, 1};
    data.levelNumber = levelNumber;
    data.transition = TimingCharacter(2, {}, kEndOfLevelIntroSeconds);
    data.background = TimingCharacter(2, {{0, kEndOfLevelIntroSeconds}}, 1.0f);
    data.sprites.fill(archive::Reference{kSpriteEntry});
    list.Fill(menu, static_cast<int16_t>(end_of_level_menu_record::kClassId),
              archive::EndOfLevelMenuRecord(data));
    return menu;
}

} // namespace demo
