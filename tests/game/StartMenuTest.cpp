// The start menu in scene 0 of a small game: the language from the installation, the states of its
// character and screens, and the new-game, continue and leave choices.
#include "game/front/menus/StartMenu.h"
#include "game/front/menus/StartMenuRecord.h"
#include "menu/strings/StringTable.h"
#include "menu/strings/StringTableRecord.h"
#include "platform/Registry.h"
#include "tests/game/SceneGameFixture.h"
#include "tools/archive/FrontMenuRecords.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kAccept = 0x5E;
// Used in two ways: the start button sends it as the message itself, while a key press can carry
// it as the key code.
constexpr uint32_t kStart = 0x53;

// Scene 0: entry 0 the fixture's, then the start, difficulty and exit screens, two string tables, the
// localized table over them, and the start menu.
constexpr uint16_t kStartScreen = 1;
// These numbers are places in the scene's record list, so they have to change together with the
// order in which the records are pushed.
constexpr uint16_t kDifficultyScreen = 2;
constexpr uint16_t kExitScreen = 3;
// Entries 4 and 5 are the plain string tables that this one refers to.
constexpr uint16_t kLocalizedTable = 6;
constexpr uint16_t kMenuEntry = 7;
constexpr uint32_t kContinueScene = 1;
constexpr uint32_t kNewGameScene = 2;

// Part set durations: the intro (7) lasts 0.2 s, the open screens (8) 0.5 s, the leaving (9) 0.1 s.
archive::CharacterData MenuCharacter() {
    // The menu picks its sets by index, so ten are needed for 7, 8 and 9 to exist, although the
    // tests meet just those three.
    archive::CharacterData character;
    for (int set = 0; set < 10; ++set) {
        archive::PartSetData data;
        data.flags = 1;
        data.duration = set == 7 ? 0.2f : set == 9 ? 0.1f : 0.5f;
        character.sets.push_back(data);
    }
    return character;
}

// Runs the menu inside a real first scene. The installation comes first, then the scene with the
// menu, because the menu has its language as soon as it is built. After that the tests send input
// straight to the menu and let frames pass for its animations, whose ends bring on the next state.
class StartMenuTest : public SceneGameFixture {
protected:
    // The registry is shared by the whole process, so an installation left behind would reach the
    // next test.
    ~StartMenuTest() override { platform::Registry::Reset(); }

    // The installation names the language; the language file of the installed folder lists two.
    void Install(const std::string& language, bool withLanguageFile = true) {
        // Without this file the installed name cannot be turned into a number, and the language
        // falls back to 0.
        if (withLanguageFile) {
            folder.Write("LanguageID.txt", "0 = \"English\" ;\n1 = \"Deutsch\" ;\n");
        }
        platform::Registry::Install(platform::Registry::Parse(
            "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\OLM\\Autorun\\604]\n\"CurrentLanguage\"=\"" + language +
            "\"\n\"InstalledFolder\"=\"" + folder.Path().string() + "\"\n"));
    }

    // Entry 0 is the fixture's, so the first record pushed here becomes entry 1 and the menu, the
    // seventh, entry 7.
    void StartMenu(archive::StartMenuData data) {
        std::vector<SceneRecord> records;
        records.push_back(FullScreen());
        records.push_back(FullScreen());
        records.push_back(FullScreen());
        records.push_back({StringTableTypeId, archive::StringTableRecord({"Start"})});
        records.push_back({StringTableTypeId, archive::StringTableRecord({"Anfang"})});
        // The references follow the order of the language file: 0 is the English table, 1 the
        // German one.
        records.push_back(
            {LocalizedStringTableTypeId,
             archive::LocalizedStringTableRecord(0, {archive::Reference{4}, archive::Reference{5}})});
        records.push_back({static_cast<int16_t>(GameClassId::StartMenu), archive::StartMenuRecord(data)});
        // A fatal failure ends only the function it occurs in; the wrapper makes this one stop as
        // well, and callers wrap it for the same reason.
        ASSERT_NO_FATAL_FAILURE(StartFirstScene(std::move(records)));
    }
    void StartMenu() {
        archive::StartMenuData data;
        data.startScreen = archive::Reference{kStartScreen};
        data.difficultyScreen = archive::Reference{kDifficultyScreen};
        data.exitScreen = archive::Reference{kExitScreen};
        data.sceneController = RootEntry(kControllerEntry);
        data.continueScene = kContinueScene;
        data.newGameScene = kNewGameScene;
        data.character = MenuCharacter();
        data.stringTable = archive::Reference{kLocalizedTable};
        StartMenu(data);
        // A menu that could not be built resolves to null, and the helpers below would use it
        // unchecked. The traces are printed to tell the reason.
        ASSERT_TRUE(Menu()) << traces.Text();
    }

    template <typename T>
    T* SceneEntry(uint16_t entry) {
        // Looks the entry up in the current scene scope at each call, so no pointer is kept over a
        // scene change. The result is null when the entry was not built.
        return ResolveAs<T>(SceneScope(), archive::Reference{entry}.Encode(), "test");
    }
    CStartMenu* Menu() { return SceneEntry<CStartMenu>(kMenuEntry); }
    IMenuScreen* Screen(uint16_t entry) { return SceneEntry<IMenuScreen>(entry); }

    // The key travels by address and the item as the second parameter. The local copy lives until
    // the call returns, which is as long as the pointer is good.
    void Press(int32_t item, uint32_t key = kAccept) {
        const uint32_t code = key;
        Menu()->Receive(nullptr, MenuInputMessage, reinterpret_cast<uintptr_t>(&code),
                        static_cast<uintptr_t>(item));
    }
    void StartButton() { Menu()->Receive(nullptr, kStart, 0, 0); }

    // Runs frames until the menu is in the state, within the frames.
    bool ReachesState(CStartMenu::State state, int frames = 60) {
        // The state is looked at before each frame, so a state already reached costs none. The
        // limit keeps a menu that is stuck from hanging the test.
        for (int frame = 0; frame < frames && Menu()->GetState() != state; ++frame) {
            Frames(1);
        }
        return Menu()->GetState() == state;
    }
    // From the activation through the intro to the difficulty screen.
    void OpenDifficultyScreen() {
        ASSERT_TRUE(ReachesState(CStartMenu::StartScreen));
        // Item 300 is the new-game choice of the start screen; the menu passes through its leaving
        // state before the difficulty screen opens.
        Press(300);
        ASSERT_TRUE(ReachesState(CStartMenu::DifficultyScreen));
    }
};

struct LanguageCase {
    const char* name;
    std::string installed;
    bool withLanguageFile;
    int32_t language;
};

class StartMenuLanguageTest : public StartMenuTest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(StartMenuLanguageTest, TheLanguageComesFromTheInstallation) {
    Install(GetParam().installed, GetParam().withLanguageFile);
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    EXPECT_EQ(Menu()->GetLanguage(), GetParam().language);
    EXPECT_EQ(GameState()->GetLanguage(), GetParam().language);
    EXPECT_EQ(GameState()->GetLanguageChosen(), 1);
    // The menu hands its language on to the game state and to the localized table, so the three
    // have to agree.
    EXPECT_EQ(SceneEntry<CLocalizedStringTable>(kLocalizedTable)->GetLanguage(), GetParam().language);
}

// The first case shows that the name is matched without regard to case. An unknown name gives 0,
// and so does a listed name when the language file is absent.
INSTANTIATE_TEST_SUITE_P(Installations, StartMenuLanguageTest,
                         testing::Values(LanguageCase{"Listed", "deutsch", true, 1},
                                         LanguageCase{"Unlisted", "Klingon", true, 0},
                                         LanguageCase{"NoLanguageFile", "Deutsch", false, 0}),
                         [](const testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

TEST_F(StartMenuTest, TheIntroLeadsToTheStartScreenAndNewGameToTheDifficultyScreen) {
    Install("English");
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    EXPECT_EQ(Menu()->GetState(), CStartMenu::Intro);
    EXPECT_EQ(Menu()->GetCharacter().GetCurrentSet(), 7);
    EXPECT_FALSE(Menus()->IsOpen(Screen(kStartScreen)));
    StartButton();
    EXPECT_FALSE(Menus()->IsOpen(Screen(kExitScreen))) << "the start button does nothing during the intro";

    ASSERT_TRUE(ReachesState(CStartMenu::StartScreen));
    EXPECT_EQ(Menu()->GetCharacter().GetCurrentSet(), 8);
    EXPECT_TRUE(Menus()->IsTop(Screen(kStartScreen)));
    // Many times the 0.5 s of set 8 may not be needed, but these frames must not end the state: an
    // open screen waits for a choice.
    Frames(60);
    EXPECT_EQ(Menu()->GetState(), CStartMenu::StartScreen) << "the open screen's animation loops";

    Press(300);
    EXPECT_EQ(Menu()->GetState(), CStartMenu::Leaving);
    EXPECT_EQ(Menu()->GetCharacter().GetCurrentSet(), 9);
    // The screen closes at once with the choice, but the next one opens only when the leaving
    // animation is over.
    EXPECT_FALSE(Menus()->IsOpen(Screen(kStartScreen)));
    StartButton();
    EXPECT_EQ(Menu()->GetState(), CStartMenu::Leaving) << "the start button does nothing while leaving";
    ASSERT_TRUE(ReachesState(CStartMenu::DifficultyScreen));
    EXPECT_EQ(Menu()->GetCharacter().GetCurrentSet(), 8);
    EXPECT_TRUE(Menus()->IsTop(Screen(kDifficultyScreen)));
}

TEST_F(StartMenuTest, TheStartButtonBacksOutOfTheDifficultyScreenThroughTheIntro) {
    Install("English");
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    ASSERT_NO_FATAL_FAILURE(OpenDifficultyScreen());
    StartButton();
    EXPECT_FALSE(Menus()->IsOpen(Screen(kDifficultyScreen)));
    // Backing out does not open the start screen directly: the intro plays again first, and its
    // end opens the screen as at the beginning.
    EXPECT_EQ(Menu()->GetState(), CStartMenu::Intro);
    EXPECT_FALSE(Menus()->IsOpen(Screen(kStartScreen)));
    ASSERT_TRUE(ReachesState(CStartMenu::StartScreen));
    EXPECT_TRUE(Menus()->IsTop(Screen(kStartScreen)));
}

TEST_F(StartMenuTest, TheExitScreenOpensOnStartAndItsItemsStayOrLeave) {
    Install("English");
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    ASSERT_TRUE(ReachesState(CStartMenu::StartScreen));
    StartButton();
    EXPECT_TRUE(Menus()->IsTop(Screen(kExitScreen)));
    // The same item is sent twice, first with the start key and then with the accept key, so the
    // key alone makes the difference.
    Press(501, kStart);
    EXPECT_TRUE(Menus()->IsTop(Screen(kExitScreen))) << "only the accept key acts";
    Press(501);
    EXPECT_TRUE(Menus()->IsTop(Screen(kStartScreen)));
    // Item 501 has closed the exit screen, so it must be opened again before item 500 can be
    // chosen.
    StartButton();
    Press(500);
    EXPECT_EQ(TakeQuitRequest(), 0);
}

TEST_F(StartMenuTest, ANewGameOnTheHardestDifficultyResetsTheProgress) {
    Install("English");
    // Set beforehand so that the 0 expected later is a change made by the new game and not the
    // starting value.
    GameState()->SetResumeFlag(1);
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    ASSERT_NO_FATAL_FAILURE(OpenDifficultyScreen());
    // Item 312 stands for difficulty 2, and the new game starts with a maximum health of 6.
    Press(312);
    EXPECT_FALSE(Menus()->IsOpen(Screen(kDifficultyScreen)));
    EXPECT_EQ(GameState()->GetResumeFlag(), 0);
    EXPECT_EQ(GameState()->GetDifficulty(), 2);
    EXPECT_EQ(GameState()->GetMaxHealth(), 6);
    ProgressRecord progress;
    GameState()->GetProgress(&progress);
    EXPECT_EQ(progress.started, 1);
    EXPECT_TRUE(Reaches(kNewGameScene));
}

TEST_F(StartMenuTest, ContinuingKeepsTheProgressAndTheBestTimes) {
    Install("English");
    ProgressRecord saved{};
    saved.started = 1;
    saved.difficulty = 1;
    // Differs from the 6 that a new game on the hardest difficulty sets, so a progress that was
    // reset by mistake would stand out.
    saved.maxHealth = 7;
    saved.completedLevels = 3;
    saved.collectedLevels = 1;
    GameState()->SetProgress(&saved);
    GameState()->InsertBestTime(0, 1, 1.5f, 100);
    // A copy by value, taken after the best time is entered and before the menu runs; the pointer
    // alone would show the live record and compare it with itself.
    const SaveRecord bestBefore = *GameState()->GetSaveRecord();
    ASSERT_NO_FATAL_FAILURE(StartMenu());
    ASSERT_TRUE(ReachesState(CStartMenu::StartScreen));
    Press(301);
    EXPECT_EQ(GameState()->GetResumeFlag(), 1);
    EXPECT_EQ(GameState()->GetDifficulty(), 0);
    ProgressRecord progress;
    GameState()->GetProgress(&progress);
    EXPECT_EQ(progress.maxHealth, 7);
    EXPECT_EQ(progress.completedLevels, 3u);
    EXPECT_EQ(progress.collectedLevels, 1u);
    EXPECT_EQ(std::memcmp(GameState()->GetSaveRecord(), &bestBefore, sizeof bestBefore), 0);
    EXPECT_TRUE(Reaches(kContinueScene));
}

// Starts the scene directly, because the usual helper asserts that the menu exists.
TEST_F(StartMenuTest, ACharacterOutsideTheImageLeavesTheMenuUnbuilt) {
    Install("English");
    archive::StartMenuData data;
    data.character = MenuCharacter();
    archive::RecordBuilder record = archive::StartMenuRecord(data);
    // The record is built whole and then its character offset is overwritten with one far beyond
    // the image.
    record.SetU32(start_menu_record::kCharacterOffset, 0x7FFFFFF0u);
    // Six screens fill entries 1 to 6, so that the menu keeps its usual entry 7.
    std::vector<SceneRecord> records(6, FullScreen());
    records.push_back({static_cast<int16_t>(GameClassId::StartMenu), record});
    ASSERT_NO_FATAL_FAILURE(StartFirstScene(std::move(records)));
    // The bad offset costs the menu alone: the scene still starts, the entry resolves to null and
    // the trace names the cause.
    EXPECT_FALSE(Menu());
    EXPECT_NE(traces.Text().find("start menu character outside the image"), std::string::npos)
        << traces.Text();
}

} // namespace
