/*
 * Checks the application shell from start-up to exit: the order in which components start and are
 * deleted, the exit codes and message boxes of failed starts, and the window size taken from the
 * registry. Probe components and replaced configuration callbacks write to a log, and the tests
 * compare the whole log, so an extra or misplaced step fails as surely as a missing one. Callbacks
 * and components have to be in place before the engine starts.
 */
#include "tests/core/ShellFixture.h"

#include "core/resource/ResourceManager.h"
#include "platform/Registry.h"

namespace {

TEST_F(ShellTest, StartUpRunsItsStepsInOrder) {
    // Added as 20, 0, 1, so the expected start order 0, 1, 20 can come only from the priorities
    // and not from the order of registration.
    AddProbe("late", 20);
    ShellProbe* first = AddProbe("first", 0);
    AddProbe("graphics", 1);
    AddSoundManager();
    engine.Config().openDisplay = [&] {
        log.push_back(engine.Window().IsShown() ? "display on shown window" : "display on hidden window");
    };
    engine.Config().startGame = [&](std::string&) {
        // The expected entry is the plain "game", so the screen saver must still be enabled here
        // and is turned off only once the game has started.
        log.push_back(engine.Window().IsScreenSaverDisabled() ? "game, screen saver off" : "game");
        return true;
    };
    first->onReceive = [&](uint32_t message) {
        if (message == SystemStartMessage) {
            // Everything the entry makes exists before the first component starts.
            EXPECT_NE(GetInterface(SystemServerId, IRVComponentServerId), nullptr);
            EXPECT_NE(GetInterface(ResourceManagerId, IRVResourceManagerId), nullptr);
            EXPECT_NE(GameClock(), nullptr);
        }
    };

    StartEngine();

    EXPECT_EQ(log, (ShellLog{"display on shown window", "sfx init", "start first", "start graphics",
                             "start late", "game"}));
    const platform::HeadlessWindowSystem& window = engine.Window();
    EXPECT_EQ(window.LastSpec().className, "VARN5");
    EXPECT_EQ(window.LastSpec().title, "Varn5");
    EXPECT_TRUE(window.IsShown());
    EXPECT_TRUE(window.IsCursorHidden());
    EXPECT_TRUE(window.IsScreenSaverDisabled());
    EXPECT_TRUE(window.MessageBoxes().empty());
}

TEST_F(ShellTest, QuitShutsDownInDescendingPriorityAndReturnsItsCode) {
    AddProbe("system", 0);
    AddProbe("menu", 20);
    AddProbe("scope", 5);
    StartEngine();
    // Drops the start entries so that the comparison below covers shut-down alone.
    log.clear();

    engine.Window().PostQuit(5);
    EXPECT_EQ(engine.Run(1), 5);

    // Priorities 20, 5, 0: the reverse of start-up, so what started first goes last.
    EXPECT_EQ(log, (ShellLog{"delete menu", "delete scope", "delete system"}));
    // Once Run has returned a code, the server and the resource manager are gone as well as the
    // probes.
    EXPECT_EQ(GetInterface(SystemServerId, IRVComponentServerId), nullptr);
    EXPECT_EQ(GetInterface(ResourceManagerId, IRVResourceManagerId), nullptr);
}

TEST_F(ShellTest, QuitPostedDuringStartUpEndsTheFirstPass) {
    AddProbe("graphics", 1);
    // A display that cannot be set up asks to quit with code 1; start-up goes on regardless.
    engine.Config().openDisplay = [&] { engine.Window().PostQuit(1); };
    StartEngine();

    // Three passes are allowed, but the log holds no tick or update, so the quit is honoured
    // before the component is given any work.
    EXPECT_EQ(engine.Run(3), 1);
    EXPECT_EQ(log, (ShellLog{"start graphics", "delete graphics"}));
}

struct FailedStartCase {
    const char* name;
    std::function<void(EngineHarness&)> arrange;
    int exitCode;
    const char* boxText; // null: no box
    const char* boxCaption;
    platform::MessageBoxIcon icon;
    ShellLog log; // of the component
};

TEST(ShellStartFailure, FatalStartUpErrorsExitNonzero) {
    const FailedStartCase cases[] = {
        {"no window",
         [](EngineHarness& e) { e.Window().FailWindowCreation(true); },
         1,
         nullptr,
         nullptr,
         platform::MessageBoxIcon::None,
         {}},
        {"no span path",
         [](EngineHarness& e) { e.Config().hasSpanPath = [] { return false; }; },
         1,
         "No MMX support found, exiting application.",
         "Error",
         platform::MessageBoxIcon::None,
         {}},
        {"no root registry",
         [](EngineHarness&) { RegisterComponent(ComponentRegistryId, nullptr, 21); },
         -1,
         nullptr,
         nullptr,
         platform::MessageBoxIcon::None,
         {}},
        {"the game cannot start",
         [](EngineHarness& e) {
             // The text written to failure has to reach the user unchanged as the box text.
             e.Config().startGame = [](std::string& failure) {
                 failure = "Could not read the data archive Varn5.cd: not found.";
                 return false;
             };
         },
         platform::kFatalExitCode, "Could not read the data archive Varn5.cd: not found.", "Error",
         platform::MessageBoxIcon::Error, ShellLog{"start component", "delete component"}},
    };
    for (const FailedStartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the engine so that it outlives it, as the engine's component writes to
        // it.
        ShellLog log;
        EngineHarness engine;
        RegisterComponent(0x3F000000, new ShellProbe(log, "component", true), 6);
        c.arrange(engine);

        EXPECT_EQ(engine.Start(), c.exitCode);

        // Just the game failure comes late enough for the component to have started, and it is
        // then deleted; the other cases expect an empty log.
        EXPECT_EQ(log, c.log);
        EXPECT_FALSE(engine.Window().IsScreenSaverDisabled());
        if (c.boxText) {
            ASSERT_EQ(engine.Window().MessageBoxes().size(), 1u);
            const platform::MessageBoxRecord& box = engine.Window().MessageBoxes()[0];
            EXPECT_EQ(box.text, c.boxText);
            EXPECT_EQ(box.caption, c.boxCaption);
            EXPECT_EQ(box.icon, c.icon);
            EXPECT_TRUE(box.onMainWindow);
            // The shown window hides the cursor; the fatal box brings it back.
            EXPECT_TRUE(box.cursorShown);
        } else {
            EXPECT_TRUE(engine.Window().MessageBoxes().empty());
        }
    }
}

TEST_F(ShellTest, ProgramEntryReturnsZeroWhenTheWindowClosesAndRestoresTheScreenSaver) {
    ShellProbe* probe = AddProbe("game", 6);
    bool screenSaverOffWhileRunning = false;
    probe->onReceive = [&](uint32_t message) {
        if (message == UpdateMessage) {
            // Read during an update, since the setting is restored by the time RunApplication
            // returns.
            screenSaverOffWhileRunning = engine.Window().IsScreenSaverDisabled();
            engine.Window().CloseByUser();
        }
    };

    EXPECT_EQ(RunApplication(engine.Config()), 0);

    EXPECT_TRUE(screenSaverOffWhileRunning);
    EXPECT_FALSE(engine.Window().IsScreenSaverDisabled());
    EXPECT_FALSE(engine.Window().HasWindow());
    // The close comes during the update, yet draw and render still follow: the pass is finished
    // before the component is deleted.
    EXPECT_EQ(
        log, (ShellLog{"start game", "game tick", "game update", "game draw", "game render", "delete game"}));
}

struct WindowSizeCase {
    const char* name;
    std::string values; // of the key HKEY_LOCAL_MACHINE\Software\OLM\604
    int width;
    int height;
};

TEST(ShellWindowSize, ClientSizeFollowsTheVideoSettings) {
    const std::string windowed = "\"Video_Windowed\"=dword:00000001\n";
    const std::string ownDevice = "\"Video_Device\"=\"{6B29FC40-CA47-1067-B31D-00DD010662DA}\"\n";
    const std::string ownDriver = "\"Video_Driver\"=\"{00000000-0000-0000-0000-000000000001}\"\n";
    // Registry dwords are hexadecimal: 0x320 is 800 and 0x258 is 600.
    const std::string size800x600 = "\"Video_Width\"=dword:00000320\n\"Video_Height\"=dword:00000258\n";
    // The stored size counts only in windowed mode with a device or driver named, and only if both
    // dimensions are usable. One bad value discards the pair: width 0 with height 600 gives 640 x
    // 480, not 640 x 600. The negative height ffffffff is -1 as a signed value, and the huge width
    // 186a0 is 100000.
    const WindowSizeCase cases[] = {
        {"no settings", "", 640, 480},
        {"window on its own device", windowed + ownDevice + size800x600, 800, 600},
        {"window on its own driver", windowed + ownDriver + size800x600, 800, 600},
        {"window on the default device", windowed + size800x600, 640, 480},
        {"full screen", "\"Video_Windowed\"=dword:00000000\n" + ownDevice + size800x600, 640, 480},
        {"zero width",
         windowed + ownDevice + "\"Video_Width\"=dword:00000000\n\"Video_Height\"=dword:00000258\n", 640,
         480},
        {"negative height",
         windowed + ownDevice + "\"Video_Width\"=dword:00000320\n\"Video_Height\"=dword:ffffffff\n", 640,
         480},
        {"huge width",
         windowed + ownDevice + "\"Video_Width\"=dword:000186a0\n\"Video_Height\"=dword:00000258\n", 640,
         480},
    };
    for (const WindowSizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness engine;
        // Installed before Start, because the window is created with its size during start-up.
        platform::Registry::Install(
            platform::Registry::Parse("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\OLM\\604]\n" + c.values));

        // An empty result means start-up succeeded; a failed one returns an exit code.
        ASSERT_EQ(engine.Start(), std::nullopt);

        EXPECT_EQ(engine.Window().LastSpec().clientWidth, c.width);
        EXPECT_EQ(engine.Window().LastSpec().clientHeight, c.height);
    }
}

} // namespace
