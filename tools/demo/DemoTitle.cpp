/*
 * Builds the start menu's record and everything it points to as one list of extras. The strings
 * come first, then three pages whose items refer back to the menu, and last the menu itself, which
 * gathers the screens, animations, font and target scenes. Both ways out of the title lead to the
 * same scene.
 */
#include "tools/demo/DemoTitle.h"

#include "game/front/menus/StartMenuRecord.h"
#include "tools/archive/FrontMenuRecords.h"
#include "tools/demo/DemoMenuPage.h"

namespace demo {
namespace {

// Positions in the string lists below, so both languages must keep this order; Difficulty is 8,
// the ninth text.
enum TitleString : int32_t { NewGame, Continue, Easy, Normal, Hard, LeaveGame, Quit, Back, Difficulty };

} // namespace

std::vector<ExtraRecord> DemoTitle() {
    std::vector<ExtraRecord> records;
    ExtraList list(records);
    // Taken before anything else so the menu keeps the first entry and the items can refer to it
    // before its record exists.
    const archive::Reference menu = list.Reserve();
    const archive::Reference strings = AddMenuStrings(
        list,
        {"New game", "Continue", "Easy", "Normal", "Hard", "Leave the game?", "Quit", "Back", "Difficulty"},
        {"Neues Spiel", "Weiter", "Leicht", "Normal", "Schwer", "Spiel verlassen?", "Beenden", "Zurueck",
         "Schwierigkeit"});
    const MenuPage start = AddMenuPage(list, strings, {{300, NewGame, {menu}}, {301, Continue, {menu}}});
    const MenuPage difficulty = AddMenuPage(
        list, strings,
        {{std::nullopt, Difficulty}, {310, Easy, {menu}}, {311, Normal, {menu}}, {312, Hard, {menu}}});
    const MenuPage exit =
        AddMenuPage(list, strings, {{std::nullopt, LeaveGame}, {500, Quit, {menu}}, {501, Back, {menu}}});

    archive::StartMenuData data;
    data.startScreen = start.screen;
    data.difficultyScreen = difficulty.screen;
    data.exitScreen = exit.screen;
    data.sceneController = archive::Reference{kSceneControllerEntry, 1};
    data.continueScene = kMenuScene;
    data.newGameScene = kMenuScene;
    data.character = TimingCharacter(
        10, {{7, kTitleIntroSeconds}, {8, kTitleLoopSeconds}, {9, kTitleLeaveSeconds}}, kTitleLoopSeconds);
    data.stringTable = strings;
    data.font = archive::Reference{kFontEntry};
    // Filled last, since the record needs the screens that were built with references to it.
    list.Fill(menu, static_cast<int16_t>(start_menu_record::kClassId), archive::StartMenuRecord(data));
    return records;
}

} // namespace demo
