/*
 * Builds the level select scene: the select menu, its exit page and the records that lead on from
 * that page. The page's items point to the hub, a main menu record that can start the select menu
 * again or the event that tells the scene controller to go to the menu scene. As these records
 * refer to each other in a circle, DemoSelect reserves their entries first and fills them once the
 * texts and the page exist.
 */
#include "tools/demo/DemoSelect.h"

#include "game/front/menus/MainMenuRecord.h"
#include "game/front/menus/SelectMenuRecord.h"
#include "game/world/factory/GameClassIds.h"
#include "game/world/message/GameMessages.h"
#include "tools/archive/EventRecords.h"
#include "tools/archive/FrontMenuRecords.h"
#include "tools/archive/FrontRecords.h"
#include "tools/demo/DemoMenuPage.h"

#include <string>
#include <utility>

namespace demo {
namespace {

// The screen's texts by the string numbers it reads: the prompts, the exit, the cells' titles and subtitles.
constexpr size_t kSelectStringCount = 59;
// The first number is an index into the table of kSelectStringCount texts, so it must stay below
// 59; the order of the pairs does not matter.
const std::pair<size_t, const char*> kSelectStrings[] = {
    {1, "Choose"},      {2, "Move"},     {31, "Main menu"},   {37, "Visuals"},
    {38, "the scene"},  {39, "Visuals"}, {40, "once more"},   {41, "The level"},
    {42, "pick-ups"},   {43, "Race"},    {44, "closed"},      {45, "closed"},
    {46, "three laps"}, {58, "closed"},  {0, "Level select"}, {3, "Back to the map"},
};

std::vector<std::string> SelectStrings() {
    // Numbers without a text above keep an empty string.
    std::vector<std::string> strings(kSelectStringCount);
    for (const auto& [index, text] : kSelectStrings) {
        strings[index] = text;
    }
    return strings;
}

} // namespace

std::vector<ExtraRecord> DemoSelect() {
    std::vector<ExtraRecord> records;
    ExtraList list(records);
    // Each reserved entry must be filled before the function returns. The page below needs the
    // hub's reference, while the hub needs the page's screen, so neither could simply be built
    // first.
    const archive::Reference select = list.Reserve();
    const archive::Reference hub = list.Reserve();
    const archive::Reference toMenu = list.Reserve();
    const std::vector<std::string> strings = SelectStrings();
    const archive::Reference table = AddMenuStrings(list, strings, strings);
    // The second number of each item is a text: 0 is "Level select", 3 "Back to the map" and 31
    // "Main menu".
    const MenuPage exit = AddMenuPage(list, table, {{std::nullopt, 0}, {200, 3, {hub}}, {201, 31, {hub}}});

    archive::SelectMenuData data;
    data.exitScreen = exit.screen;
    data.sceneController = archive::Reference{kSceneControllerEntry, 1};
    // Fill first, then the exceptions: cell 1 opens the level, cell 4 the race, and the others
    // keep the visuals scene.
    data.sceneIndices.fill(static_cast<int32_t>(kVisualsScene));
    data.sceneIndices[1] = static_cast<int32_t>(kLevelScene);
    data.sceneIndices[4] = static_cast<int32_t>(kRaceScene);
    data.markedValues = {2, 2, 2};
    data.font = archive::Reference{kFontEntry};
    data.stringTable = table;
    data.sprites.fill(archive::Reference{kSpriteEntry});
    list.Fill(select, static_cast<int16_t>(select_menu_record::kClassId), archive::SelectMenuRecord(data));

    archive::MainMenuData wake;
    wake.mainScreen = exit.screen;
    wake.sceneController = archive::Reference{kSceneControllerEntry, 1};
    // The hub's two events are the two ways off the exit page: back to the select menu, or on to
    // the menu scene.
    wake.startEvent = select;
    wake.secondEvent = toMenu;
    list.Fill(hub, static_cast<int16_t>(main_menu_record::kClassId), archive::MainMenuRecord(wake));
    list.Fill(toMenu, static_cast<int16_t>(GameClassId::EventNotify),
              archive::EventNotifyRecord(archive::Reference{kSceneControllerEntry, 1}, 0, GotoSceneMessage,
                                         kMenuScene, 0));
    return records;
}

} // namespace demo
