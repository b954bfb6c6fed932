/*
 * Runs the controller engine against scripted keyboards and joysticks and a headless window
 * system. Init reads the language file, opens the input system and builds the device list; each
 * update message then merges the devices into one pad state and hands it to the receivers on the
 * ports. Tests therefore attach devices and set faults before Init, change keys or axes
 * afterwards, and call Update before reading results. Failures at start are observed through the
 * message box, the report file and the posted quit event.
 */
#include "foundation/util/LanguageFile.h"
#include "tests/devices/ControllerFixture.h"

#include <fstream>
#include <sstream>

namespace {

// Records each pad state delivered to a port, together with its sender, so that tests can count
// deliveries and inspect their contents.
class PortReceiver : public CAbsClient {
public:
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t) override {
        EXPECT_EQ(message, 0u);
        senders.push_back(sender);
        // The state arrives as an address in p1 and is copied here, so later checks do not depend
        // on the engine's own buffer.
        states.push_back(*reinterpret_cast<const PadState*>(p1));
        // Runs after recording, so a delivery still counts when the callback takes this receiver
        // off its port.
        if (onReceive) {
            onReceive();
        }
        return 0;
    }

    std::vector<PadState> states;
    std::vector<IRVUnknown*> senders;
    std::function<void()> onReceive;
};

// Reads in binary mode so that line ends compare byte for byte. A file that cannot be opened gives
// an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using ControllerEngineTest = ControllerFixture;

TEST_F(ControllerEngineTest, RegistersFirstThenTheMenuClockAndLeavesOnDestruction) {
    {
        // Construction alone registers the engine and then brings the shared menu clock into
        // being, without Init. That order puts the engine at index 0 and the clock at index 1.
        auto engine = MakeEngine();
        ASSERT_EQ(server.GetClientCount(), 2u);
        EXPECT_EQ(server.GetClient(0), static_cast<IRVClient*>(engine.get()));
        EXPECT_EQ(server.GetClient(1), GetInterfaceAs<IRVClient>(MenuTimerId, IRVClientId));

        void* out = nullptr;
        EXPECT_EQ(engine->QueryInterface(IRVClientId, &out), 1);
        EXPECT_EQ(out, static_cast<IRVClient*>(engine.get()));
        // A refused interface also clears the output, which still held the pointer from the
        // successful query above.
        EXPECT_EQ(engine->QueryInterface(HighLevelControllerId, &out), 0);
        EXPECT_EQ(out, nullptr);
    }
    // The menu clock belongs to the factory, not to the engine, so it outlives the engine and
    // moves up to index 0.
    ASSERT_EQ(server.GetClientCount(), 1u);
    EXPECT_EQ(server.GetClient(0), GetInterfaceAs<IRVClient>(MenuTimerId, IRVClientId));
}

TEST_F(ControllerEngineTest, UntouchedDevicesGiveTheNeutralState) {
    input.AttachKeyboard();
    input.AttachJoystick(kJoystickGuidA);
    auto engine = MakeEngine();
    engine->Init();
    Update();
    EXPECT_EQ(engine->GetDeviceList().size(), 2u);
    EXPECT_EQ(engine->GetButtons(), 0u);
    const uint8_t* analog = engine->GetAnalog();
    // 128 is the centre of an axis that runs from 0 to 255. The bytes are widened to int so that a
    // failure prints numbers instead of characters.
    EXPECT_EQ(std::vector<int>(analog, analog + 4), (std::vector<int>{128, 128, 128, 128}));
    EXPECT_FALSE(QuitPosted());
}

// The keyboard is listed first, the joystick second.
TEST_F(ControllerEngineTest, MergesDevicesByFirstReporterInListOrder) {
    struct Case {
        const char* name;
        std::vector<uint8_t> keys;
        int32_t joystickX;
        int32_t joystickY;
        std::vector<size_t> joystickButtons;
        uint32_t buttons;
        int analogX;
        int analogY;
    };
    // Each axis comes from the first listed device that has it off centre, and the button word
    // from the first device whose word is not zero. In the first case the keyboard gives x = 0 and
    // the joystick y = 20, yet the word holds only Left, because the joystick's Up and Right bits
    // are dropped with the rest of its word.
    const Case cases[] = {
        {"keyboard arrow wins its axis, joystick gives the other",
         {keys::kLeft},
         250,
         20,
         {},
         PadButtonLeft,
         0,
         20},
        {"joystick alone", {}, 250, 20, {}, PadButtonUp | PadButtonRight, 250, 20},
        {"button words are not combined", {keys::kSpace}, 128, 128, {0}, PadButtonCross, 128, 128},
        {"a silent keyboard lets the joystick's buttons through",
         {},
         128,
         128,
         {0},
         PadButtonStart,
         128,
         128},
        {"keyboard axes in both directions",
         {keys::kUp, keys::kRight},
         0,
         255,
         {4},
         PadButtonUp | PadButtonRight,
         255,
         0},
    };
    platform::ScriptedKeyboard& keyboard = input.AttachKeyboard();
    platform::ScriptedJoystick& joystick = input.AttachJoystick(kJoystickGuidA);
    auto engine = MakeEngine();
    engine->Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint8_t key : c.keys) {
            keyboard.Press(key);
        }
        // Both axes are overwritten in every case, so unlike keys and buttons they need no reset
        // at the end of the loop.
        joystick.SetAxes(c.joystickX, c.joystickY);
        for (size_t button : c.joystickButtons) {
            joystick.Press(button);
        }
        Update();
        EXPECT_EQ(engine->GetButtons(), c.buttons);
        EXPECT_EQ(engine->GetAnalog()[0], c.analogX);
        EXPECT_EQ(engine->GetAnalog()[1], c.analogY);
        // Neither device kind moves the second pair of axes here, so it stays centred.
        EXPECT_EQ(engine->GetAnalog()[2], 128);
        EXPECT_EQ(engine->GetAnalog()[3], 128);
        // The devices and the engine are shared by all cases; a key left down would leak into the
        // next one.
        for (uint8_t key : c.keys) {
            keyboard.Release(key);
        }
        for (size_t button : c.joystickButtons) {
            joystick.Release(button);
        }
    }
}

TEST_F(ControllerEngineTest, PortsHandTheirReceiversTheStateUnlessLocked) {
    platform::ScriptedKeyboard& keyboard = input.AttachKeyboard();
    auto engine = MakeEngine();
    engine->Init();
    PortReceiver first;
    PortReceiver second;
    PortReceiver idle;
    engine->AddPadReceiver(&first, 1);
    engine->AddPadReceiver(&second, 1);
    // Port 4 gets no delivery from an update that serves port 1, so this receiver must stay empty.
    engine->AddPadReceiver(&idle, 4);

    keyboard.Press(keys::kEscape);
    keyboard.Press(keys::kDown);
    Update();
    ASSERT_EQ(first.states.size(), 1u);
    ASSERT_EQ(second.states.size(), 1u);
    // The sender is the engine seen as IRVClient, the same pointer under which the server lists
    // it.
    EXPECT_EQ(first.senders[0], static_cast<IRVClient*>(engine.get()));
    EXPECT_EQ(first.states[0].buttons, PadButtonStart | PadButtonDown);
    EXPECT_EQ(first.states[0].analog[1], 255);
    EXPECT_TRUE(idle.states.empty());

    // A locked port is still served, but with the neutral state, so its receivers see keys as
    // released. The merged state that the engine itself reports is unaffected.
    engine->LockPad(1);
    Update();
    EXPECT_EQ(first.states.back().buttons, 0u);
    EXPECT_EQ(first.states.back().analog[1], 128);
    EXPECT_EQ(engine->GetButtons(), PadButtonStart | PadButtonDown);

    // One lock, two unlocks: the count is -1 and the port stays neutral until it is locked once more.
    engine->UnlockPad(1);
    engine->UnlockPad(1);
    Update();
    EXPECT_EQ(first.states.back().buttons, 0u);
    // This lock brings the count from -1 back to 0, the only value at which the real state passes.
    engine->LockPad(1);
    Update();
    EXPECT_EQ(first.states.back().buttons, PadButtonStart | PadButtonDown);

    engine->RemovePadReceiver(&first, 1);
    Update();
    // Four updates ran before the removal and one after it, so the first receiver has 4 states and
    // the second 5.
    EXPECT_EQ(first.states.size(), 4u);
    EXPECT_EQ(second.states.size(), 5u);
}

TEST_F(ControllerEngineTest, AReceiverMayLeaveItsPortDuringTheDelivery) {
    input.AttachKeyboard();
    auto engine = MakeEngine();
    engine->Init();
    PortReceiver leaving;
    PortReceiver staying;
    // Changes the port's receiver list while the engine is going through it. The receiver behind
    // the removed one must not be skipped, so it gets both updates.
    leaving.onReceive = [&] { engine->RemovePadReceiver(&leaving, 0); };
    engine->AddPadReceiver(&leaving, 0);
    engine->AddPadReceiver(&staying, 0);
    Update();
    Update();
    EXPECT_EQ(leaving.states.size(), 1u);
    EXPECT_EQ(staying.states.size(), 2u);
}

TEST_F(ControllerEngineTest, VibrationSwitchAndButtonMaps) {
    auto engine = MakeEngine();
    EXPECT_EQ(engine->GetVibrationEnabled(), 0u);
    engine->SetVibrationEnabled(1);
    engine->SetVibration(255, 255, 0);
    EXPECT_EQ(engine->GetVibrationEnabled(), 1u);
    // Switching vibration on and asking for full strength is remembered only as the switch; the
    // engine still reports that nothing vibrates.
    EXPECT_EQ(engine->IsVibrating(), 0);
    uint32_t map[16];
    // Filled with a non-zero pattern first, so the check proves that the call wrote zero to all 16
    // entries.
    std::fill(std::begin(map), std::end(map), 0xDEADu);
    engine->GetButtonMap(1, map);
    EXPECT_TRUE(std::all_of(std::begin(map), std::end(map), [](uint32_t entry) { return entry == 0; }));
    EXPECT_EQ(engine->GetButtonMapCount(), 2);
    EXPECT_EQ(engine->GetButtonMapTable(), nullptr);
}

TEST_F(ControllerEngineTest, MissingLanguageFileStopsBeforeTheInputSystem) {
    std::filesystem::remove(folder.Path() / "input.lan");
    // A usable keyboard is present, so the empty device list below can only come from Init
    // stopping early.
    input.AttachKeyboard();
    auto engine = MakeEngine();
    engine->Init();
    ASSERT_EQ(window.MessageBoxes().size(), 1u);
    // With no language file to take texts from, the message box falls back to built-in ones.
    EXPECT_EQ(window.MessageBoxes()[0].text, "Could not open input.lan");
    EXPECT_EQ(window.MessageBoxes()[0].caption, "Error!");
    EXPECT_EQ(window.MessageBoxes()[0].icon, platform::MessageBoxIcon::Error);
    EXPECT_TRUE(window.MessageBoxes()[0].cursorShown);
    EXPECT_TRUE(QuitPosted());
    EXPECT_FALSE(input.IsOpen());
    EXPECT_TRUE(engine->GetDeviceList().empty());
    // This failure writes no report, unlike the fatal input errors in the tests below.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "IError.txt"));
}

TEST_F(ControllerEngineTest, LanguageFileIsFoundWithoutRegardToCaseAndItsLinesAreCut) {
    // Removes the fixture's lower-case file, so that only the upper-case name is left to find.
    std::filesystem::remove(folder.Path() / "input.lan");
    const std::string longText(600, 'x');
    folder.Write("INPUT.LAN", "Caption\r\n" + longText + "\r\nthird line\r\n");
    // The loaded texts become visible in an error box, so opening is made to fail on purpose. The
    // first line is the caption and the second the text.
    input.failOpen = true;
    auto engine = MakeEngine();
    engine->Init();
    ASSERT_EQ(window.MessageBoxes().size(), 1u);
    EXPECT_EQ(window.MessageBoxes()[0].caption, "Caption");
    // The 600 characters are cut to the line limit, and neither caption nor text keeps its line
    // end.
    EXPECT_EQ(window.MessageBoxes()[0].text, std::string(kLanguageLineLength, 'x'));
}

TEST_F(ControllerEngineTest, FatalInputErrorsShowTheLanguageTextsAndWriteTheReport) {
    struct Case {
        const char* name;
        bool failOpen;
        bool failEnumeration;
        const char* error;
    };
    const Case cases[] = {
        {"the input system cannot be opened", true, false, "Could not initialize DirectInput"},
        {"the devices cannot be listed", false, true, "Could not initialize DirectInput devices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old report is longer than the new one, so a write that did not truncate the file
        // would leave its tail behind and fail the exact comparison.
        folder.Write("IError.txt",
                     "an old report that is much longer than the new one will be ... ... ... ... "
                     "... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... ...\n");
        // Each case gets its own input and window system, so faults, boxes and events of one case
        // cannot reach the next.
        platform::ScriptedInputSystem system;
        system.AttachKeyboard();
        system.failOpen = c.failOpen;
        system.failEnumeration = c.failEnumeration;
        platform::HeadlessWindowSystem windows;
        {
            CControllerEngine engine(system, windows);
            engine.Init();
            EXPECT_TRUE(engine.GetDeviceList().empty());
            // Checked while the engine still exists: after a failed listing, Init itself closes
            // the input system instead of leaving that to the destructor.
            EXPECT_FALSE(system.IsOpen());
        }
        // The engine is gone by now, so a single box also shows that its destruction reports
        // nothing more.
        ASSERT_EQ(windows.MessageBoxes().size(), 1u);
        EXPECT_EQ(windows.MessageBoxes()[0].text, "The input system could not start.");
        EXPECT_EQ(windows.MessageBoxes()[0].caption, "Input failure");
        EXPECT_EQ(windows.MessageBoxes()[0].icon, platform::MessageBoxIcon::Error);
        EXPECT_TRUE(windows.MessageBoxes()[0].cursorShown);
        EXPECT_EQ(ReadFile(folder.Path() / "IError.txt"),
                  std::string("This file was generated by Varn5.exe.\n"
                              "It was generated by a fatal error in the input system.\n"
                              "You may be required by technical support to email this file.\n"
                              "Error was : \"") +
                      c.error + "\"\n");
        // The quit event must be the first in the queue, with the fatal exit code.
        std::optional<platform::WindowEvent> quit = windows.PollEvent();
        ASSERT_TRUE(quit);
        EXPECT_EQ(quit->type, platform::WindowEventType::Quit);
        EXPECT_EQ(quit->code, platform::kFatalExitCode);
    }
}

// Quitting at once without a word would look like a game that does not start: it is a fatal input error.
TEST_F(ControllerEngineTest, WithoutTheSystemKeyboardTheFatalInputErrorEndsTheGame) {
    struct Case {
        const char* name;
        std::string settings;
    };
    // The settings decide which keyboards are admitted, but the joystick is listed even where they
    // do not name it. A count of ffffffff reads as -1, so the entry after it is ignored although
    // it names the system keyboard.
    const Case cases[] = {
        {"no keyboard attached", ""},
        {"the settings name another keyboard", "\"Input_GUIDCount\"=dword:00000001\n\"Input_GUID1\"=\"" +
                                                   GuidText(kOtherKeyboardGuid) +
                                                   "\"\n\"Input_GUID1Type\"=dword:00000000\n"},
        {"the settings name no keyboard", "\"Input_GUIDCount\"=dword:00000001\n\"Input_GUID1\"=\"" +
                                              GuidText(kJoystickGuidA) +
                                              "\"\n\"Input_GUID1Type\"=dword:00000001\n"},
        {"a device count that reads as negative", "\"Input_GUIDCount\"=dword:ffffffff\n\"Input_GUID1\"=\"" +
                                                      GuidText(platform::kSystemKeyboardGuid) +
                                                      "\"\n\"Input_GUID1Type\"=dword:00000000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the whole registry, so no value from an earlier case remains.
        InstallSettings(c.settings);
        platform::ScriptedInputSystem system;
        // Empty settings mark the case without a keyboard; in the others one is attached and the
        // settings alone keep it out.
        if (!c.settings.empty()) {
            system.AttachKeyboard();
        }
        system.AttachJoystick(kJoystickGuidA);
        platform::HeadlessWindowSystem windows;
        CControllerEngine engine(system, windows);
        engine.Init();
        // This error comes after the devices are built, so the list keeps the joystick, whereas a
        // failed open or listing leaves it empty.
        ASSERT_EQ(engine.GetDeviceList().size(), 1u);
        EXPECT_EQ(engine.GetDeviceList()[0]->GetInstanceGuid(), CKNGUID(kJoystickGuidA));
        ASSERT_EQ(windows.MessageBoxes().size(), 1u);
        EXPECT_EQ(windows.MessageBoxes()[0].caption, "Input failure");
        EXPECT_EQ(windows.MessageBoxes()[0].icon, platform::MessageBoxIcon::Error);
        EXPECT_NE(ReadFile(folder.Path() / "IError.txt")
                      .find("Error was : \"No system keyboard among the configured input devices\""),
                  std::string::npos);
        std::optional<platform::WindowEvent> quit = windows.PollEvent();
        ASSERT_TRUE(quit);
        EXPECT_EQ(quit->type, platform::WindowEventType::Quit);
        EXPECT_EQ(quit->code, platform::kFatalExitCode);
    }
}

TEST_F(ControllerEngineTest, SkipsDevicesThatFailAndOtherKinds) {
    input.AttachOther(kJoystickGuidB);
    input.AttachKeyboard();
    input.AttachJoystick(kJoystickGuidA).faults.failCreate = true;
    // Shares its GUID with the working joystick attached next: a device that fails to prepare must
    // not block another one with the same GUID.
    input.AttachJoystick(kJoystickGuidB).faults.failPrepare = true;
    platform::ScriptedJoystick& working = input.AttachJoystick(kJoystickGuidB);
    auto engine = MakeEngine();
    engine->Init();
    // Only the keyboard and the last joystick remain; the other kind and the two failing joysticks
    // take no place in the list.
    ASSERT_EQ(engine->GetDeviceList().size(), 2u);
    EXPECT_EQ(engine->GetDeviceList()[0]->GetInstanceGuid(), CKNGUID(platform::kSystemKeyboardGuid));
    working.Press(0);
    Update();
    EXPECT_EQ(engine->GetButtons(), PadButtonStart);
    // A joystick that fails is skipped quietly and does not end the game.
    EXPECT_FALSE(QuitPosted());
}

TEST_F(ControllerEngineTest, RefusesDevicesPastTheTableWithATrace) {
    input.AttachKeyboard();
    std::vector<platform::ScriptedJoystick*> joysticks;
    for (uint8_t i = 0; i < kMaxInputDevices; ++i) {
        // The index in the last byte keeps the GUIDs distinct. Together with the keyboard, one
        // device more than the table holds is attached.
        joysticks.push_back(&input.AttachJoystick({0xD0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, i}));
    }
    auto engine = MakeEngine();
    engine->Init();
    EXPECT_EQ(engine->GetDeviceList().size(), kMaxInputDevices);
    EXPECT_NE(traces.Text().find("refused"), std::string::npos) << traces.Text();
    // The keyboard takes the first place, so joystick i would take place i + 1, which puts the
    // last joystick just past the end. Its button must have no effect.
    joysticks.back()->Press(0);
    Update();
    EXPECT_EQ(engine->GetButtons(), 0u);
    // This joystick holds the last place in the table and must still work.
    joysticks[kMaxInputDevices - 2]->Press(0);
    Update();
    EXPECT_EQ(engine->GetButtons(), PadButtonStart);
}

TEST_F(ControllerEngineTest, DestructionClosesTheInputSystem) {
    input.AttachKeyboard();
    {
        auto engine = MakeEngine();
        engine->Init();
        // Confirms that the system was open, without which the check after the scope would prove
        // nothing.
        EXPECT_TRUE(input.IsOpen());
    }
    EXPECT_FALSE(input.IsOpen());
}

} // namespace
