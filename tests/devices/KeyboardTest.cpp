/*
 * Checks how key events become the button word and the stick bytes, with the default keys, with
 * keys from the settings, and when the keyboard fails. Most tests call Start() to build an engine
 * with the keyboard as its single device, then press or tap keys and call Read(), which runs one
 * update and returns the values. Tests that vary the settings or the start-up faults build their
 * own input system and engine for each row, because configuration happens once, in Init(). Key
 * state carries over from one update to the next until a release is read.
 */
#include "tests/devices/ControllerFixture.h"

#include "devices/input/Keyboard.h"

#include <iomanip>
#include <sstream>

namespace {

// A setting pair: key code and device type (0 keyboard, 1 joystick).
struct KeySetting {
    // Signed, so that a test can also write negative settings.
    int32_t key;
    int32_t device;
};

std::string Hex(int32_t value) {
    std::ostringstream text;
    // Always eight digits, as a dword setting is written. The cast gives a negative number its
    // two's complement form: -2 becomes fffffffe.
    text << std::hex << std::setw(8) << std::setfill('0') << static_cast<uint32_t>(value);
    return text.str();
}

// Lists the system keyboard as the only known device and writes the pairs in order. Setting names
// count from 1, so keys[0] becomes Input_Key1, and slots past the end of the vector are left
// without a setting.
std::string KeyboardSettings(const std::vector<KeySetting>& keys) {
    std::string lines = "\"Input_GUIDCount\"=dword:00000001\n\"Input_GUID1\"=\"" +
                        GuidText(platform::kSystemKeyboardGuid) + "\"\n\"Input_GUID1Type\"=dword:00000000\n";
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        lines += "\"Input_Key" + n + "\"=dword:" + Hex(keys[i].key) + "\n\"Input_Device" + n +
                 "\"=dword:" + Hex(keys[i].device) + "\n";
    }
    return lines;
}

class KeyboardTest : public ControllerFixture {
protected:
    void Start() {
        engine_ = MakeEngine();
        engine_->Init();
        ASSERT_EQ(engine_->GetDeviceList().size(), 1u);
    }
    CDirectInput& Device() { return *engine_->GetDeviceList()[0]; }
    Reading Read() {
        Update();
        return {Device().GetButtons(), Device().GetAxisX(), Device().GetAxisY()};
    }
    // Presses all codes, runs one update, then releases them. The releases are only seen by the
    // update of the next call, where they come ahead of that call's effect on the reading.
    Reading ReadWithKeys(std::initializer_list<uint8_t> codes) {
        for (uint8_t code : codes) {
            keyboard.Press(code);
        }
        const Reading reading = Read();
        for (uint8_t code : codes) {
            keyboard.Release(code);
        }
        return reading;
    }

    platform::ScriptedKeyboard& keyboard = input.AttachKeyboard();
    std::unique_ptr<CControllerEngine> engine_;
};

TEST_F(KeyboardTest, DefaultKeys) {
    struct Case {
        uint8_t code;
        Reading reading;
    };
    // The arrows set a direction bit and also push a stick byte to its end, 0 for up and left, 255
    // for down and right. All other keys leave both bytes at 128, and a key without a function
    // changes nothing.
    const Case cases[] = {
        {keys::kUp, {PadButtonUp, 128, 0}},
        {keys::kDown, {PadButtonDown, 128, 255}},
        {keys::kLeft, {PadButtonLeft, 0, 128}},
        {keys::kRight, {PadButtonRight, 255, 128}},
        {keys::kEscape, {PadButtonStart, 128, 128}},
        {keys::kA, {PadButtonTriangle, 128, 128}},
        {keys::kD, {PadButtonSquare, 128, 128}},
        {keys::kS, {PadButtonCircle, 128, 128}},
        {keys::kSpace, {PadButtonCross, 128, 128}},
        {keys::kReturn, {PadButtonCross, 128, 128}},
        {2, {PadButtonCircle, 128, 128}},
        {3, {PadButtonCross, 128, 128}},
        {4, {PadButtonSquare, 128, 128}},
        {5, {PadButtonTriangle, 128, 128}},
        {6, {PadButtonL1, 128, 128}},
        {7, {PadButtonL2, 128, 128}},
        {8, {PadButtonR1, 128, 128}},
        {9, {PadButtonR2, 128, 128}},
        {79, {PadButtonCircle, 128, 128}},
        {80, {PadButtonCross, 128, 128}},
        {81, {PadButtonSquare, 128, 128}},
        {75, {PadButtonTriangle, 128, 128}},
        {76, {PadButtonL1, 128, 128}},
        {77, {PadButtonL2, 128, 128}},
        {71, {PadButtonR1, 128, 128}},
        {72, {PadButtonR2, 128, 128}},
        {keys::kW, {0, 128, 128}},
    };
    Start();
    for (const Case& c : cases) {
        EXPECT_EQ(ReadWithKeys({c.code}), c.reading) << "key " << int{c.code};
    }
    // The releases of the last row are read here, so everything must be back at rest.
    EXPECT_EQ(Read(), (Reading{0, 128, 128}));
}

TEST_F(KeyboardTest, OpposedArrows) {
    Start();
    // Both vertical: the higher key code (down) wins; both horizontal: the lower one (left).
    EXPECT_EQ(ReadWithKeys({keys::kUp, keys::kDown}), (Reading{PadButtonUp | PadButtonDown, 128, 255}));
    // The codes are 200 up, 208 down, 203 left and 205 right. Both bits stay in the button word;
    // only the stick byte has to choose a side.
    EXPECT_EQ(ReadWithKeys({keys::kLeft, keys::kRight}), (Reading{PadButtonLeft | PadButtonRight, 0, 128}));
}

TEST_F(KeyboardTest, ConfiguredKeys) {
    // Fills the first four slots with the usual arrow codes, so that the pair added by the lambda
    // lands in Input_Key5, which is key index 4.
    const std::vector<KeySetting> arrows = {{200, 0}, {208, 0}, {203, 0}, {205, 0}};
    auto with = [&](KeySetting extra) {
        std::vector<KeySetting> keys = arrows;
        keys.push_back(extra);
        return keys;
    };
    struct Case {
        const char* name;
        std::vector<KeySetting> keys;
        uint8_t pressed;
        uint32_t buttons;
        bool traced;
    };
    // Slot 1 is up, so a valid value there moves up to that key and the arrow falls silent. Space
    // in slot 1 still plays cross, because the cross slot comes later and also holds space. The
    // last four values are refused with a trace and up keeps its arrow; 0x148 must not be cut to a
    // byte, as that would give 0x48, which is a real key.
    const Case cases[] = {
        {"a configured key overrides a fixed one", {{keys::kOne, 0}}, keys::kOne, PadButtonUp, false},
        {"the arrow moved away plays nothing", {{keys::kOne, 0}}, keys::kUp, 0, false},
        {"a later slot wins on the same key", {{keys::kSpace, 0}}, keys::kSpace, PadButtonCross, false},
        {"key index 4 is circle", with({keys::kW, 0}), keys::kW, PadButtonCircle, false},
        {"joystick values leave the keyboard alone", with({keys::kW, 1}), keys::kW, 0, false},
        {"a code no key has is ignored", {{0x54, 0}}, keys::kUp, PadButtonUp, true},
        {"code 0 is ignored", {{0, 0}}, keys::kUp, PadButtonUp, true},
        {"a value past the key codes is ignored", {{0x148, 0}}, keys::kUp, PadButtonUp, true},
        {"a negative value is ignored", {{-2, 0}}, keys::kUp, PadButtonUp, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Traces of an earlier row would otherwise satisfy the search for Input_Key1.
        traces.Clear();
        InstallSettings(KeyboardSettings(c.keys));
        // A fresh system and engine for each row, since the settings are taken up in Init(). The
        // fixture's own keyboard plays no part here.
        platform::ScriptedInputSystem system;
        platform::ScriptedKeyboard& board = system.AttachKeyboard();
        CControllerEngine engine(system, window);
        engine.Init();
        ASSERT_EQ(engine.GetDeviceList().size(), 1u);
        board.Press(c.pressed);
        Update();
        EXPECT_EQ(engine.GetButtons(), c.buttons);
        EXPECT_EQ(traces.Text().find("Input_Key1") != std::string::npos, c.traced) << traces.Text();
    }
}

TEST_F(KeyboardTest, APressAndReleaseBetweenUpdatesCountsOnce) {
    Start();
    keyboard.Tap(keys::kSpace);
    keyboard.Tap(keys::kUp);
    // Both taps were over before the update, yet each counts as pressed for this one reading and
    // is gone in the next. A key that stays down is reported by every reading.
    EXPECT_EQ(Read(), (Reading{PadButtonCross | PadButtonUp, 128, 0}));
    EXPECT_EQ(Read(), (Reading{0, 128, 128}));
    keyboard.Press(keys::kSpace);
    EXPECT_EQ(Read(), (Reading{PadButtonCross, 128, 128}));
    EXPECT_EQ(Read(), (Reading{PadButtonCross, 128, 128}));
}

TEST_F(KeyboardTest, UnreadableDeviceKeepsItsValues) {
    struct Case {
        const char* name;
        platform::ScriptedFailure* failure;
        platform::InputStatus status;
        int acquires;
    };
    Start();
    // Each row points at the fault it arms, poll or read, so one loop covers both stages. An
    // overflowed event buffer is handled like a lost device, with one acquire, while an unspecific
    // poll failure acquires nothing.
    const Case cases[] = {
        {"poll: lost", &keyboard.faults.poll, platform::InputStatus::InputLost, 1},
        {"poll: not acquired", &keyboard.faults.poll, platform::InputStatus::NotAcquired, 1},
        {"poll: other failure", &keyboard.faults.poll, platform::InputStatus::Failed, 0},
        {"events: lost", &keyboard.faults.read, platform::InputStatus::InputLost, 1},
        {"events: overflow", &keyboard.faults.read, platform::InputStatus::BufferOverflow, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keyboard.Press(keys::kLeft);
        ASSERT_EQ(Read(), (Reading{PadButtonLeft, 0, 128}));
        keyboard.Release(keys::kLeft);
        keyboard.Press(keys::kSpace);
        *c.failure = {1, c.status};
        keyboard.faults.acquireCalls = 0;
        // The left arrow is already up and space is down, but the failed update must keep the old
        // picture whole. The next update then shows the true state: left gone and space held.
        EXPECT_EQ(Read(), (Reading{PadButtonLeft, 0, 128}));
        EXPECT_EQ(keyboard.faults.acquireCalls, c.acquires);
        EXPECT_EQ(Read(), (Reading{PadButtonCross, 128, 128}));
        keyboard.Release(keys::kSpace);
    }
}

TEST_F(KeyboardTest, OverflowingTheEventBufferLosesOneUpdate) {
    Start();
    keyboard.Press(keys::kSpace);
    EXPECT_EQ(Read(), (Reading{PadButtonCross, 128, 128}));
    // Taps one time more than the buffer has places, so it overflows even if a tap took a single
    // place.
    for (size_t i = 0; i <= kKeyboardBufferSize; ++i) {
        keyboard.Tap(keys::kA);
    }
    // The taps on A are lost with the buffer, but space, which is still held, stays reported.
    EXPECT_EQ(Read(), (Reading{PadButtonCross, 128, 128}));
    keyboard.Tap(keys::kA);
    // Event reading works again after the lost update: the new tap is counted and space is still
    // down.
    EXPECT_EQ(Read(), (Reading{PadButtonCross | PadButtonTriangle, 128, 128}));
}

TEST_F(KeyboardTest, ReacquiringAfterALostReadIsBounded) {
    Start();
    keyboard.faults.read = {1, platform::InputStatus::InputLost};
    // So many failures that acquiring never succeeds within the test; only the fixed limit can end
    // the attempts.
    keyboard.faults.acquire = {1 << 30, platform::InputStatus::InputLost};
    keyboard.faults.acquireCalls = 0;
    Read();
    EXPECT_EQ(keyboard.faults.acquireCalls, kAcquireAttempts);
}

TEST_F(KeyboardTest, ConfigurationFailures) {
    struct Case {
        const char* name;
        bool failPrepare;
        int failedAcquires;
        bool listed;
    };
    // The keyboard is tried up to kAcquireAttempts times at start-up: one failure fewer still lets
    // the last attempt succeed, while as many failures as attempts leave it out of the list.
    const Case cases[] = {
        {"set-up fails", true, 0, false},
        {"acquired at the last attempt", false, kAcquireAttempts - 1, true},
        {"never acquired", false, kAcquireAttempts, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScriptedInputSystem system;
        platform::ScriptedKeyboard& board = system.AttachKeyboard();
        board.faults.failPrepare = c.failPrepare;
        board.faults.acquire = {c.failedAcquires, platform::InputStatus::InputLost};
        // A window system of its own, so that an event found below can only come from this row's
        // engine.
        platform::HeadlessWindowSystem windows;
        CControllerEngine engine(system, windows);
        engine.Init();
        EXPECT_EQ(engine.GetDeviceList().size(), c.listed ? 1u : 0u);
        EXPECT_LE(board.faults.acquireCalls, kAcquireAttempts);
        // A keyboard that could not be configured is announced by a window event; a listed one
        // must leave the queue empty.
        EXPECT_EQ(windows.PollEvent().has_value(), !c.listed);
    }
}

} // namespace
