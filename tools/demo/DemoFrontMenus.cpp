/*
 * Builds the records of the front menus: the hub page, the memory card menu, the settings menu and
 * the small records that lead from one to another. The menus and their pages refer to each other,
 * so the menus' entries are reserved first, the texts and pages are added behind them, and the
 * reserved entries are filled last. All pages share one string table, indexed by HubString. Items
 * carry a number and the menu that is told of them, and the menus get the screens and items they
 * must change.
 */
#include "tools/demo/DemoFrontMenus.h"

#include "game/front/menus/MainMenuRecord.h"
#include "game/front/menus/MemoryCardMenuRecord.h"
#include "game/front/menus/SettingsMenuRecord.h"
#include "game/world/factory/GameClassIds.h"
#include "tools/archive/EventRecords.h"
#include "tools/archive/FrontMenuRecords.h"
#include "tools/archive/FrontRecords.h"
#include "tools/archive/SpriteRecords.h"
#include "tools/demo/DemoMenuPage.h"

namespace demo {
namespace {

// Each value is the index of its text in both lists in DemoFrontMenus, so the three orders must
// agree: CardFault is 20, the twenty-first text of the English and the German list. A text added
// in the middle needs its value at the same position here.
enum HubString : int32_t {
    NewGame,
    LoadSave,
    Settings,
    LevelSelect,
    Quit,
    MemoryCard,
    Load,
    Save,
    Back,
    Yes,
    No,
    CreateFile,
    FormatCard,
    Overwrite,
    LoadTitle,
    SaveTitle,
    Slot1,
    Slot2,
    Slot3,
    Slot4,
    CardFault,
    Ok,
    PleaseWait,
    MusicVolume,
    EffectsVolume,
    OutputStereo,
    OutputMono,
    Vibration,
    Done,
};

// Frames of the memory card's slots: empty, used, the highlight, then one per completed level.
constexpr size_t kSlotFrames = 9;
constexpr uint8_t kSlotFrameSize = 32;

// Adds the card's pages and slot sprite, then fills the card's own entry, which the caller must
// have reserved already. The pages' items point at that entry before its record exists. The hub's
// screen has to be built before this call, while openHub may still be an empty reserved entry.
archive::Reference AddMemoryCard(ExtraList& list, const DemoScene& scene, archive::Reference strings,
                                 archive::Reference hub, archive::Reference openHub) {
    const archive::Reference card{kMemoryCardMenuEntry};
    // Each question gets a page of its own, but the answers are 500 and 501 on all of them, so the
    // number alone doesn't tell which question was answered.
    const auto yesNo = [&](HubString question) {
        return AddMenuPage(list, strings, {{std::nullopt, question}, {500, Yes, {card}}, {501, No, {card}}});
    };
    // In the items of a page, one without a number is plain text that reports to no menu, yet it
    // still takes a position in the page's items.
    const MenuPage main = AddMenuPage(
        list, strings,
        {{std::nullopt, MemoryCard}, {101, Load, {card}}, {102, Save, {card}}, {100, Back, {card}}});
    const MenuPage create = yesNo(CreateFile);
    const MenuPage format = yesNo(FormatCard);
    const MenuPage overwrite = yesNo(Overwrite);
    const MenuPage slots = AddMenuPage(list, strings,
                                       {{std::nullopt, LoadTitle},
                                        {0, Slot1, {card}},
                                        {1, Slot2, {card}},
                                        {2, Slot3, {card}},
                                        {3, Slot4, {card}},
                                        {100, Back, {card}}},
                                       600);
    const MenuPage fault = AddMenuPage(list, strings, {{std::nullopt, CardFault}, {100, Ok, {card}}});
    const MenuPage busy = AddMenuPage(list, strings, {{std::nullopt, PleaseWait}});

    // The parentheses matter: they make nine copies of one frame, where braces would list
    // elements. The nine are three for empty, used and highlight and six for completed levels, all
    // showing the same texture here.
    const std::vector<archive::SpriteFrameData> frames(
        kSlotFrames, {static_cast<uint16_t>(scene.sprite.textureId), kSlotFrameSize, kSlotFrameSize});
    const archive::Reference slotSprite = list.Add(SpriteTypeId, archive::SpriteRecord(0, frames));

    archive::MemoryCardMenuData data;
    // The position in this list decides when a page is shown, so entries must not be moved.
    // Positions 5 to 9 share the fault page and 10 to 12 the waiting page; the last, 13, is the
    // hub's own screen, which takes the player out of the card menu.
    data.screens = {main.screen,      create.screen,
                    slots.screen,     format.screen,
                    overwrite.screen, fault.screen,
                    fault.screen,     fault.screen,
                    fault.screen,     fault.screen,
                    busy.screen,      busy.screen,
                    busy.screen,      hub};
    for (size_t slot = 0; slot < data.slotItems.size(); ++slot) {
        // Skips the title at items[0]: slot 0 takes items[1] and slot 3 takes items[4]. A fifth
        // slot would pick up the Back item at items[5], so more slots need more items on the page
        // first.
        data.slotItems[slot] = slots.items[1 + slot];
    }
    data.slotSprite = slotSprite;
    // The page is built with the loading title. The menu gets this item together with both title
    // strings below, so that one page can serve for loading and for saving.
    data.slotTitle = slots.items[0];
    data.doneEvent = openHub;
    data.sceneController = archive::Reference{kSceneControllerEntry, 1};
    data.loadTitleString = LoadTitle;
    data.saveTitleString = SaveTitle;
    data.returnScene = kTitleScene;
    list.Fill(card, static_cast<int16_t>(memory_card_menu_record::kClassId),
              archive::MemoryCardMenuRecord(data));
    return card;
}

// Like the memory card, this fills an entry reserved by the caller, and its items name that entry
// as their target beforehand.
archive::Reference AddSettings(ExtraList& list, archive::Reference strings) {
    const archive::Reference settings{kSettingsMenuEntry};
    const archive::Reference slider{kSpriteEntry};
    const MenuPage page = AddMenuPage(list, strings,
                                      {{std::nullopt, MusicVolume},
                                       {400, 0, {settings}, slider},
                                       {std::nullopt, EffectsVolume},
                                       {401, 0, {settings}, slider},
                                       {402, OutputStereo, {settings}},
                                       {403, Vibration, {settings}},
                                       {404, Done, {settings}}},
                                      600);
    archive::SettingsMenuData data;
    data.settingsScreen = page.screen;
    // Positions count the labels too: items[0] and items[2] are the volume labels, items[1] and
    // items[3] their sliders, items[4] the output text. Inserting a row above any of these means
    // changing the indexes here.
    data.musicSlider = page.items[1];
    data.effectsSlider = page.items[3];
    data.outputText = page.items[4];
    // On means mono and off means stereo. The item is built with OutputStereo, so it starts out
    // with the text for off.
    data.outputOnString = OutputMono;
    data.outputOffString = OutputStereo;
    list.Fill(settings, static_cast<int16_t>(settings_menu_record::kClassId),
              archive::SettingsMenuRecord(data));
    return settings;
}

// An in-game menu over the hub whose item 203 leaves it for the scene.
archive::RecordBuilder LeaveHub(archive::Reference hub, uint32_t scene) {
    // Only builds the record; the caller puts it into a reserved entry. It shares the hub's screen
    // rather than adding a page, so choosing the scene is all that sets two such records apart.
    archive::IngameMenuData leave;
    leave.pauseScreen = hub;
    leave.sceneController = archive::Reference{kSceneControllerEntry, 1};
    leave.leaveScene = scene;
    return archive::IngameMenuRecord(leave);
}

} // namespace

std::vector<ExtraRecord> DemoFrontMenus(const DemoScene& scene) {
    std::vector<ExtraRecord> records;
    ExtraList list(records);
    // The reservations must come before anything else is added to the list, because the constants
    // used below stand for fixed places. A record added in between would push the later menus off
    // their numbers.
    const archive::Reference mainMenu = list.Reserve();
    for (uint16_t entry = kMemoryCardMenuEntry; entry <= kOpenHubEntry; ++entry) {
        // The returned reference is dropped: the menus are addressed through the constants, which
        // relies on the list handing out consecutive entries.
        list.Reserve();
    }
    const archive::Reference newGame{kNewGameLeaveEntry};
    const archive::Reference select{kSelectLeaveEntry};
    const archive::Reference openHub{kOpenHubEntry};
    const archive::Reference strings = AddMenuStrings(list,
                                                      {"New game",
                                                       "Load / save",
                                                       "Settings",
                                                       "Level select",
                                                       "Quit",
                                                       "Memory card",
                                                       "Load",
                                                       "Save",
                                                       "Back",
                                                       "Yes",
                                                       "No",
                                                       "Create a save file?",
                                                       "Format the memory card?",
                                                       "Overwrite this game?",
                                                       "Load which game?",
                                                       "Save into which slot?",
                                                       "Slot 1",
                                                       "Slot 2",
                                                       "Slot 3",
                                                       "Slot 4",
                                                       "The memory card cannot be used",
                                                       "OK",
                                                       "Please wait",
                                                       "Music volume",
                                                       "Effects volume",
                                                       "Output: stereo",
                                                       "Output: mono",
                                                       "Vibration",
                                                       "Done"},
                                                      {"Neues Spiel",
                                                       "Laden / Speichern",
                                                       "Einstellungen",
                                                       "Levelauswahl",
                                                       "Beenden",
                                                       "Speicherkarte",
                                                       "Laden",
                                                       "Speichern",
                                                       "Zurueck",
                                                       "Ja",
                                                       "Nein",
                                                       "Spielstand anlegen?",
                                                       "Speicherkarte formatieren?",
                                                       "Spielstand ueberschreiben?",
                                                       "Welches Spiel laden?",
                                                       "In welchen Platz speichern?",
                                                       "Platz 1",
                                                       "Platz 2",
                                                       "Platz 3",
                                                       "Platz 4",
                                                       "Die Speicherkarte ist nicht nutzbar",
                                                       "OK",
                                                       "Bitte warten",
                                                       "Musik",
                                                       "Effekte",
                                                       "Ausgabe: Stereo",
                                                       "Ausgabe: Mono",
                                                       "Vibration",
                                                       "Fertig"});
    // Two items carry the number 203 and differ only in their target: New game goes to the record
    // that leaves for kMovieScene, Level select to the one for kSelectScene. The other three
    // report to the main menu itself.
    const MenuPage hub = AddMenuPage(list, strings,
                                     {{203, NewGame, {newGame}},
                                      {202, LoadSave, {mainMenu}},
                                      {201, Settings, {mainMenu}},
                                      {203, LevelSelect, {select}},
                                      {500, Quit, {mainMenu}}});
    // Comes after the hub page, whose screen it stores, and before the main menu's data, which
    // needs the returned reference.
    const archive::Reference card = AddMemoryCard(list, scene, strings, hub.screen, openHub);
    const archive::Reference settings = AddSettings(list, strings);

    archive::MainMenuData data;
    data.mainScreen = hub.screen;
    data.memoryCardMenu = card;
    data.sceneController = archive::Reference{kSceneControllerEntry, 1};
    data.secondEvent = settings;
    // The same event also serves as the memory card menu's doneEvent, so both ways into the hub go
    // through one record.
    data.startEvent = openHub;
    list.Fill(mainMenu, static_cast<int16_t>(main_menu_record::kClassId), archive::MainMenuRecord(data));
    list.Fill(newGame, static_cast<int16_t>(ingame_menu_record::kClassId), LeaveHub(hub.screen, kMovieScene));
    list.Fill(select, static_cast<int16_t>(ingame_menu_record::kClassId), LeaveHub(hub.screen, kSelectScene));
    // Filled last, but referred to since the card was built; without this its reserved entry would
    // stay empty and those references would lead to no event.
    list.Fill(openHub, static_cast<int16_t>(GameClassId::EventSetMenuScreen),
              archive::EventSetMenuScreenRecord(hub.screen, false));
    return records;
}

} // namespace demo
