// End to end: the demo as the whole game in small, in the engine with the software renderer and a scripted
// keyboard, from the title through the main menu, the movie, the level and its end-of-level menu, the race
// and its end-of-level menu to the level select; the memory card's save and load through "save.sav"; the
// settings reaching the sound components; the title's language from the installation; quit from the main
// menu.
#include "core/app/SFXManagerInterface.h"
#include "core/io/SpuManagerInterface.h"
#include "devices/sound/SoundRegistrar.h"
#include "game/front/menus/EndOfLevelMenu.h"
#include "game/front/menus/MemoryCardMenu.h"
#include "game/front/menus/SelectMenu.h"
#include "game/front/menus/StartMenu.h"
#include "game/front/panel/ScorePanelRace.h"
#include "game/front/scene/SceneController.h"
#include "game/world/message/GameMessages.h"
#include "menu/manager/MenuInterfaces.h"
#include "platform/Registry.h"
#include "platform/audio/AudioServices.h"
#include "tests/game/DemoKeys.h"
#include "tests/game/SoftDemoLevel.h"
#include "tools/demo/DemoBoss.h"
#include "tools/demo/DemoFrontMenus.h"
#include "tools/demo/DemoRace.h"
#include "tools/demo/DemoSelect.h"
#include "tools/demo/DemoTitle.h"

#include <filesystem>
#include <string>

namespace {

// A sound output that a test installs after the engine's reset and that stays installed until the engine has
// gone.
struct InstalledMixer {
    InstalledMixer() = default;
    ~InstalledMixer() { platform::InstallMixer(nullptr); }
    InstalledMixer(const InstalledMixer&) = delete;
    InstalledMixer& operator=(const InstalledMixer&) = delete;

    platform::Mixer mixer{22050};
};

class DemoGameTest : public ::testing::Test, public InstalledMixer, public SoftDemoLevel {
protected:
    template <typename T>
    T* Entry(uint16_t entry) {
        return level.Entry<T>(entry);
    }
    void Frames(int count) { level.Frames(count); }
    void Tap(uint8_t key) { level.Tap(key); }
    static IRVMenuManager* Menus() { return GetInterfaceAs<IRVMenuManager>(MenuManagerId, IRVMenuManagerId); }
    static CSceneController* Controller() {
        return ResolveAs<CSceneController>(GameEngine::Scopes()->GetRoot(),
                                           archive::Reference{demo::kSceneControllerEntry}.Encode(), "test");
    }

    // Runs frames until the scene is entered once more and its scope is the active child of the root (within
    // the frames); the engine's scene scope is then the new one.
    bool EntersScene(uint32_t scene, int frames = 300) {
        const size_t before = level.TimesActive(scene);
        const auto entered = [&] {
            IRVScopeProxy* child = GameEngine::Scopes()->GetRoot()->GetFirstChild();
            return level.TimesActive(scene) > before && child && child->GetState() == ScopeActive &&
                   !child->GetNextSibling() &&
                   Controller()->Receive(nullptr, GetSceneIndexMessage, 0, 0) == scene;
        };
        for (int frame = 0; frame < frames && !entered(); ++frame) {
            Frames(1);
        }
        level.sceneScope = GameEngine::Scopes()->GetRoot()->GetFirstChild();
        return entered();
    }
    template <typename Menu, typename State>
    static bool Reaches(Menu* menu, State state, int frames, DemoLevelEngine& engine) {
        for (int frame = 0; frame < frames && menu->GetState() != state; ++frame) {
            engine.Frames(1);
        }
        return menu->GetState() == state;
    }
    // The end-of-level menu of the scene, opened: its count-up runs to the prompt; cross commits.
    void FinishEndOfLevel(CEndOfLevelMenu* menu) {
        ASSERT_TRUE(menu) << level.traces.Text();
        ASSERT_TRUE(Reaches(menu, CEndOfLevelMenu::Waiting, 1500, level)) << menu->GetState();
        Tap(kKeyReturn);
    }
    // From the title's start screen through the difficulty (Normal) into the main menu.
    void StartNewGame() {
        auto* title = Entry<CStartMenu>(demo::kStartMenuEntry);
        ASSERT_TRUE(title) << level.traces.Text();
        ASSERT_TRUE(Reaches(title, CStartMenu::StartScreen, 100, level));
        Tap(kKeyReturn);
        ASSERT_TRUE(Reaches(title, CStartMenu::DifficultyScreen, 100, level));
        Tap(kKeyDown);
        Tap(kKeyReturn);
        ASSERT_TRUE(EntersScene(demo::kMenuScene)) << level.traces.Text();
    }
    // The main menu's hub, open, with its focus moved down the given lines from where it is, then accepted.
    void ChooseInHub(int linesDown) {
        Frames(3);
        for (int line = 0; line < linesDown; ++line) {
            Tap(kKeyDown);
        }
        Tap(kKeyReturn);
    }
    // From the hub, the focus moved down the lines to "Load / save", the card's main screen's focus moved
    // with the key to "Load" or "Save", its slot screen, slot 1 chosen; the card closes.
    void UseSlotOne(CMemoryCardMenu* card, int hubLinesDown, uint8_t key, CMemoryCardMenu::State slots) {
        ChooseInHub(hubLinesDown);
        ASSERT_TRUE(Reaches(card, CMemoryCardMenu::MainScreen, 50, level)) << card->GetState();
        Tap(key);
        Tap(kKeyReturn);
        ASSERT_EQ(card->GetState(), slots);
        Tap(kKeyReturn);
        ASSERT_TRUE(Reaches(card, CMemoryCardMenu::Closed, 50, level)) << card->GetState();
    }
    void Enter(const std::string& start) { level.Enter(start); }
};

TEST_F(DemoGameTest, TheGamePlaysFromTheTitleThroughTheLevelAndTheRaceToTheLevelSelect) {
    ASSERT_NO_FATAL_FAILURE(Enter(""));
    ASSERT_EQ(Controller()->Receive(nullptr, GetSceneIndexMessage, 0, 0), demo::kTitleScene);
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    // The installation's language (the demo registry's "English", the first of "LanguageID.txt"), then the
    // difficulty chosen: a fresh progress record.
    EXPECT_EQ(GameEngine::GameState()->GetLanguage(), 0);
    EXPECT_EQ(GameEngine::GameState()->GetLanguageChosen(), 1);
    EXPECT_EQ(GameEngine::GameState()->GetDifficulty(), 1);

    // "New game" plays the movie scene, which goes on to the level; the between-scenes screen shows while
    // the scenes load and goes once the level is active.
    auto* betweenScenes =
        ResolveAs<IMenuScreen>(GameEngine::Scopes()->GetRoot(),
                               archive::Reference{demo::kBetweenScenesScreenEntry}.Encode(), "test");
    ASSERT_TRUE(betweenScenes);
    ChooseInHub(0);
    bool shown = false;
    for (int frame = 0; frame < 50 && !shown; ++frame) {
        Frames(1);
        shown = Menus()->IsOpen(betweenScenes) != 0;
    }
    EXPECT_TRUE(shown);
    ASSERT_TRUE(EntersScene(demo::kLevelScene, 1000)) << level.traces.Text();
    EXPECT_FALSE(Menus()->IsOpen(betweenScenes)) << level.traces.Text();
    EXPECT_TRUE(level.Traced("CSceneController: scene 2 (scope")) << level.traces.Text();

    // The level's end: its end-of-level menu commits level 0 and goes on to the race.
    auto* levelEnd = Entry<CEndOfLevelMenu>(demo::kLevelEndOfLevelEntry);
    ASSERT_TRUE(levelEnd) << level.traces.Text();
    levelEnd->Receive(nullptr, TriggerMessage, 0, 0);
    ASSERT_NO_FATAL_FAILURE(FinishEndOfLevel(levelEnd));
    ASSERT_TRUE(EntersScene(demo::kRaceScene)) << level.traces.Text();
    ProgressRecord progress;
    GameEngine::GameState()->GetProgress(&progress);
    EXPECT_EQ(progress.completedLevels, 1u);
    EXPECT_EQ(GameEngine::GameState()->GetLevelIndex(), 0);

    // Once the race runs, the race panel tells the race's end-of-level menu the result: the player finished
    // first.
    auto* panel = Entry<CScorePanelRace>(demo::kRacePanelEntry);
    auto* raceEnd = Entry<CEndOfLevelMenu>(demo::kRaceEndOfLevelEntry);
    ASSERT_TRUE(panel && raceEnd) << level.traces.Text();
    for (int frame = 0; frame < 500 && panel->GetPlayTime() < 1.0f; ++frame) {
        Frames(1);
    }
    panel->SetRacerProgress(0, static_cast<float>(CScorePanelRace::kLaps));
    ASSERT_TRUE(panel->HasPlayerWon());
    for (int frame = 0; frame < 500 && raceEnd->GetState() == CEndOfLevelMenu::Closed; ++frame) {
        Frames(1);
    }
    // The game is paused behind the menu: the race time it commits as the race's best time at difficulty 1.
    const float raceTime = panel->GetPlayTime();
    ASSERT_GT(raceTime, 0.0f);
    ASSERT_NO_FATAL_FAILURE(FinishEndOfLevel(raceEnd));
    ASSERT_TRUE(EntersScene(demo::kSelectScene)) << level.traces.Text();
    GameEngine::GameState()->GetProgress(&progress);
    EXPECT_EQ(progress.completedLevels, 3u);
    EXPECT_EQ(GameEngine::GameState()->GetSaveRecord()->bestTimeTable[BestTimeIndex(0, 1, 1)], raceTime);

    // The level select starts on the race's cell (open, since the level is done); cross goes there.
    auto* select = Entry<CSelectMenu>(demo::kSelectMenuEntry);
    ASSERT_TRUE(select) << level.traces.Text();
    Frames(2);
    EXPECT_EQ(select->GetCursor(), 4);
    Tap(kKeyReturn);
    EXPECT_TRUE(EntersScene(demo::kRaceScene)) << level.traces.Text();
}

TEST_F(DemoGameTest, TheTitleTakesTheInstallationsLanguage) {
    std::string registry = ReadFile(std::filesystem::path(VARN5_DEMO_SOURCE) / "registry.reg");
    const std::string english = "\"English\"";
    registry.replace(registry.find(english), english.size(), "\"Deutsch\"");
    platform::Registry::Install(platform::Registry::Parse(registry));
    ASSERT_NO_FATAL_FAILURE(Enter(""));
    auto* title = Entry<CStartMenu>(demo::kStartMenuEntry);
    ASSERT_TRUE(title && Reaches(title, CStartMenu::StartScreen, 100, level));
    EXPECT_EQ(GameEngine::GameState()->GetLanguage(), 1);
}

TEST_F(DemoGameTest, TheMainMenuSavesIntoSaveSavAndLoadsItBack) {
    ASSERT_NO_FATAL_FAILURE(Enter("menu"));
    auto* card = Entry<CMemoryCardMenu>(demo::kMemoryCardMenuEntry);
    ASSERT_TRUE(card) << level.traces.Text();
    GameEngine::GameState()->Reset(2);
    ProgressRecord saved;
    GameEngine::GameState()->GetProgress(&saved);
    saved.completedLevels = 0x5;
    GameEngine::GameState()->SetProgress(&saved);

    // "Load / save", "Save", slot 1 (empty: written at once); the hub comes back.
    ASSERT_NO_FATAL_FAILURE(UseSlotOne(card, 1, kKeyDown, CMemoryCardMenu::SaveSlot));
    EXPECT_TRUE(std::filesystem::exists(level.folder.Path() / "save.sav"));

    // A new game forgets it; "Load / save" (still focused), up to "Load", slot 1 brings it back.
    GameEngine::GameState()->Reset(0);
    ASSERT_NO_FATAL_FAILURE(UseSlotOne(card, 0, kKeyUp, CMemoryCardMenu::LoadSlot));
    ProgressRecord loaded;
    GameEngine::GameState()->GetProgress(&loaded);
    EXPECT_EQ(loaded.completedLevels, 0x5u);
    EXPECT_EQ(loaded.difficulty, 2);

    // The title's "Continue" enters the main menu on the memory card's load screen.
    GameEngine::GameState()->Reset(0);
    Controller()->Receive(nullptr, GotoSceneMessage, demo::kTitleScene, 0);
    ASSERT_TRUE(EntersScene(demo::kTitleScene)) << level.traces.Text();
    auto* title = Entry<CStartMenu>(demo::kStartMenuEntry);
    ASSERT_TRUE(title && Reaches(title, CStartMenu::StartScreen, 100, level));
    Tap(kKeyDown);
    Tap(kKeyReturn);
    ASSERT_TRUE(EntersScene(demo::kMenuScene)) << level.traces.Text();
    card = Entry<CMemoryCardMenu>(demo::kMemoryCardMenuEntry);
    ASSERT_TRUE(card && Reaches(card, CMemoryCardMenu::LoadSlot, 50, level)) << level.traces.Text();
    Tap(kKeyReturn);
    ASSERT_TRUE(Reaches(card, CMemoryCardMenu::Closed, 50, level)) << card->GetState();
    GameEngine::GameState()->GetProgress(&loaded);
    EXPECT_EQ(loaded.completedLevels, 0x5u);
    EXPECT_EQ(GameEngine::GameState()->GetResumeFlag(), 0);
}

TEST_F(DemoGameTest, TheLevelSelectsExitPageLeadsBackToTheMainMenu) {
    ASSERT_NO_FATAL_FAILURE(Enter("select"));
    Frames(2);
    Tap(kKeyEscape);
    Tap(kKeyDown);
    Tap(kKeyReturn);
    EXPECT_TRUE(EntersScene(demo::kMenuScene)) << level.traces.Text();
}

TEST_F(DemoGameTest, TheSettingsReachTheSoundComponentsAndTheMixer) {
    platform::InstallMixer(&mixer);
    level.folder.Write("sound.lan", ReadFile(std::filesystem::path(VARN5_DEMO_SOURCE) / "sound.lan"));
    RegisterSoundLibrary(level.engine.Window());
    ASSERT_NO_FATAL_FAILURE(Enter("menu"));
    auto* spu = GetInterfaceAs<IRVSpuManager>(SpuManagerId, IRVSpuManagerId);
    auto* effects = GetInterfaceAs<IRVSFXManager>(SFXManagerId, IRVSFXManagerId);
    ASSERT_TRUE(spu && effects);
    spu->SetMusicVolume(0.5f);
    effects->SetMasterVolume(0.5f);
    // The hub plays its track at the music volume.
    Frames(2);
    EXPECT_GT(mixer.GetCdLine()[0], 0u);
    EXPECT_LT(mixer.GetCdLine()[0], platform::kLineMaximum);

    // "Settings": left held on the music slider, right on the effects slider, the output toggled, "Done".
    ChooseInHub(2);
    level.keyboard.Press(kKeyLeft);
    Frames(20);
    level.keyboard.Release(kKeyLeft);
    Frames(1);
    Tap(kKeyDown);
    level.keyboard.Press(kKeyRight);
    Frames(20);
    level.keyboard.Release(kKeyRight);
    Frames(1);
    Tap(kKeyDown);
    Tap(kKeyRight);
    Tap(kKeyDown);
    Tap(kKeyDown);
    Tap(kKeyReturn);
    EXPECT_EQ(*spu->GetMusicVolumePtr(), 0.0f);
    EXPECT_EQ(effects->GetMasterVolume(), 1.0f);
    EXPECT_EQ(spu->GetOutputMode(), 1u);
    // The new music volume is heard at once: silent on the mixer's CD line.
    Frames(2);
    EXPECT_EQ(mixer.GetCdLine()[0], 0u);
}

// The quit request the window receives (which the program ends with) is taken here, so the engine stays up
// and the fixture releases the scope tree.
TEST_F(DemoGameTest, QuitFromTheMainMenuAsksToEndTheProgramWithCodeZero) {
    ASSERT_NO_FATAL_FAILURE(Enter("menu"));
    Frames(3);
    for (int line = 0; line < 4; ++line) {
        Tap(kKeyDown);
    }
    level.keyboard.Press(kKeyReturn);
    std::optional<int> code;
    for (int frame = 0; frame < 100 && !code; ++frame) {
        Frames(1);
        while (std::optional<platform::WindowEvent> event = level.engine.Window().PollEvent()) {
            if (event->type == platform::WindowEventType::Quit) {
                code = event->code;
            }
        }
    }
    EXPECT_EQ(code, 0) << level.traces.Text();
    EXPECT_EQ(GameEngine::Scopes()->GetRoot()->GetFirstChild(), nullptr);
}

} // namespace
