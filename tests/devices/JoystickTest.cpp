/*
 * Checks how a joystick's raw axes and buttons become the button word and the two stick bytes of a
 * device in the controller engine. Tests prepare the scripted joystick, the settings and the
 * faults, then call Start() to build the engine, and after that use Read(), which runs one update
 * and returns the device's values. Start() has to come after everything that affects
 * configuration, because the device list is made there. Faults set later act on the polls, reads
 * and acquires of the following updates.
 */
#include "tests/devices/ControllerFixture.h"

#include "platform/input/InputUnits.h"

namespace {

class JoystickTest : public ControllerFixture {
protected:
    // Settings, further joysticks and acquire faults must be in place before this call, since
    // Init() configures the devices.
    void Start() {
        engine_ = MakeEngine();
        engine_->Init();
    }
    // at() throws for a position outside the list, so a missing device fails the test instead of
    // reading past the end.
    CDirectInput& Device(size_t position) { return *engine_->GetDeviceList().at(position); }
    // Each call runs a full update of all devices, not just of the one asked for. Reading two
    // positions in turn therefore costs two updates, and scripted faults are used up accordingly.
    Reading Read(size_t position = 0) {
        Update();
        CDirectInput& device = Device(position);
        return {device.GetButtons(), device.GetAxisX(), device.GetAxisY()};
    }

    platform::ScriptedJoystick& joystick = input.AttachJoystick(kJoystickGuidA);
    std::unique_ptr<CControllerEngine> engine_;
};

TEST_F(JoystickTest, AxesDeadZoneAndDirections) {
    struct Case {
        int32_t x;
        int32_t y;
        Reading reading;
    };
    // Bytes from 113 to 143 read as 128, and 112 and 144 pass through unchanged. Left needs x
    // below 32 and right x above 224, so 32 and 224 move the axis without a direction bit, while y
    // gives down already at 144. Values outside a byte are clamped: 300, -5 reads as 255, 0.
    const Case cases[] = {
        {128, 128, {0, 128, 128}},
        {120, 140, {0, 128, 128}},
        {113, 143, {0, 128, 128}},
        {112, 144, {PadButtonDown, 112, 144}},
        {200, 60, {PadButtonUp, 200, 60}},
        {32, 128, {0, 32, 128}},
        {31, 128, {PadButtonLeft, 31, 128}},
        {224, 128, {0, 224, 128}},
        {225, 128, {PadButtonRight, 225, 128}},
        // Corners with equal bytes give their directions too.
        {0, 0, {PadButtonUp | PadButtonLeft, 0, 0}},
        {255, 255, {PadButtonDown | PadButtonRight, 255, 255}},
        {300, -5, {PadButtonUp | PadButtonRight, 255, 0}},
    };
    Start();
    for (const Case& c : cases) {
        joystick.SetAxes(c.x, c.y);
        EXPECT_EQ(Read(), c.reading) << "at " << c.x << ", " << c.y;
    }
}

TEST_F(JoystickTest, DefaultButtonsAndOnlyTheLowestPressedCounts) {
    struct Case {
        std::vector<size_t> pressed;
        uint32_t buttons;
    };
    // When several buttons are held only the lowest number is looked at: 7, 4 and 1 together give
    // circle from button 1. The rows {2, 5} and {5, 2} show that the order of pressing has no
    // effect.
    const Case cases[] = {
        {{0}, PadButtonStart},
        {{1}, PadButtonCircle},
        {{2}, PadButtonCross},
        {{3}, PadButtonSquare},
        {{4}, PadButtonTriangle},
        {{5}, 0},
        {{31}, 0},
        {{2, 5}, PadButtonCross},
        {{5, 2}, PadButtonCross},
        {{7, 4, 1}, PadButtonCircle},
    };
    Start();
    for (const Case& c : cases) {
        for (size_t button : c.pressed) {
            joystick.Press(button);
        }
        EXPECT_EQ(Read().buttons, c.buttons) << "first pressed " << c.pressed[0];
        // Released before the next row, because a lower button left down would hide the one under
        // test.
        for (size_t button : c.pressed) {
            joystick.Release(button);
        }
    }
}

TEST_F(JoystickTest, ConfiguredButtonsApplyToTheNamedJoystickOnly) {
    // Key indexes 4 to 7 (circle, cross, square, triangle) of device 1; the arrows belong to the keyboard.
    InstallSettings("\"Input_GUIDCount\"=dword:00000002\n"
                    "\"Input_GUID1\"=\"" +
                    GuidText(platform::kSystemKeyboardGuid) +
                    "\"\n\"Input_GUID1Type\"=dword:00000000\n"
                    "\"Input_GUID2\"=\"" +
                    GuidText(kJoystickGuidA) +
                    "\"\n\"Input_GUID2Type\"=dword:00000001\n"
                    "\"Input_Key1\"=dword:000000c8\n\"Input_Device1\"=dword:00000000\n"
                    "\"Input_Key2\"=dword:00000006\n\"Input_Device2\"=dword:00000001\n"
                    "\"Input_Key3\"=dword:000000cb\n\"Input_Device3\"=dword:00000000\n"
                    "\"Input_Key4\"=dword:000000cd\n\"Input_Device4\"=dword:00000000\n"
                    "\"Input_Key5\"=dword:00000007\n\"Input_Device5\"=dword:00000001\n"
                    "\"Input_Key6\"=dword:00000020\n\"Input_Device6\"=dword:00000001\n"
                    "\"Input_Key7\"=dword:00000009\n\"Input_Device7\"=dword:00000001\n"
                    "\"Input_Key8\"=dword:00000001\n\"Input_Device8\"=dword:00000000\n");
    // Its GUID is not in the settings, so it shows the defaults next to the configured joystick.
    // It must be attached before Start() to be listed.
    platform::ScriptedJoystick& other = input.AttachJoystick(kJoystickGuidB);
    Start();
    ASSERT_EQ(engine_->GetDeviceList().size(), 2u);
    struct Case {
        size_t button;
        uint32_t configured;
        uint32_t unconfigured;
    };
    // The setting names count from 1, so Input_Key5 is key index 4. Its value 7 puts circle on
    // button 7, and button 1, the default for circle, then plays nothing on the configured
    // joystick but still plays circle on the other.
    const Case cases[] = {
        {7, PadButtonCircle, 0},
        {9, PadButtonSquare, 0},
        // Button 32 does not exist: cross keeps its default button.
        {2, PadButtonCross, PadButtonCross},
        // Key index 7 names the keyboard: triangle keeps its default.
        {4, PadButtonTriangle, PadButtonTriangle},
        {1, 0, PadButtonCircle},
        // Key index 1 (down) is never a joystick slot.
        {6, 0, 0},
        {0, PadButtonStart, PadButtonStart},
    };
    for (const Case& c : cases) {
        joystick.Press(c.button);
        other.Press(c.button);
        EXPECT_EQ(Read(0).buttons, c.configured) << "button " << c.button;
        EXPECT_EQ(Read(1).buttons, c.unconfigured) << "button " << c.button;
        joystick.Release(c.button);
        other.Release(c.button);
    }
    // The trace uses the one-based setting name and the decimal value: hexadecimal 20 is reported
    // as 32.
    EXPECT_NE(traces.Text().find("Input_Key6 value 32 is no joystick button"), std::string::npos)
        << traces.Text();
}

TEST_F(JoystickTest, AxesReadCentreUntilTheFirstSuccessfulRead) {
    // The first two reads fail and the third succeeds. Until then the stick must rest at 128,
    // because a zero byte would mean fully up or left.
    joystick.faults.read = {2, platform::InputStatus::Failed};
    joystick.SetAxes(10, 250);
    Start();
    EXPECT_EQ(Read(), (Reading{0, 128, 128}));
    EXPECT_EQ(engine_->GetAnalog()[0], 128);
    EXPECT_EQ(Read(), (Reading{0, 128, 128}));
    EXPECT_EQ(Read(), (Reading{PadButtonDown | PadButtonLeft, 10, 250}));
}

TEST_F(JoystickTest, LostDevices) {
    struct Case {
        const char* name;
        platform::ScriptedFailure poll;
        platform::ScriptedFailure read;
        platform::ScriptedFailure acquire;
        bool fresh;
        int acquires;
    };
    // A failed poll ends the update with the old values, even when the device is acquired again;
    // only a lost or unacquired device is acquired, not one with another failure. A lost read is
    // followed by one acquire and one more read, so a single loss still gives the new position and
    // a second loss keeps the old one.
    const Case cases[] = {
        {"poll: lost", {1, platform::InputStatus::InputLost}, {}, {}, false, 1},
        {"poll: not acquired", {1, platform::InputStatus::NotAcquired}, {}, {}, false, 1},
        {"poll: other failure", {1, platform::InputStatus::Failed}, {}, {}, false, 0},
        {"read: lost, acquired again and read", {}, {1, platform::InputStatus::InputLost}, {}, true, 1},
        {"read: lost, not acquired",
         {},
         {1, platform::InputStatus::InputLost},
         {1, platform::InputStatus::Failed},
         false,
         1},
        {"read: lost twice", {}, {2, platform::InputStatus::InputLost}, {}, false, 1},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        joystick.SetAxes(0, 128);
        ASSERT_EQ(Read(), (Reading{PadButtonLeft, 0, 128}));
        // Moves to the opposite side, so that old and new values cannot be confused.
        joystick.SetAxes(255, 128);
        joystick.faults.poll = c.poll;
        joystick.faults.read = c.read;
        joystick.faults.acquire = c.acquire;
        // Acquires made by Start() and by earlier rows are counted too, so the counter has to
        // begin at zero here.
        joystick.faults.acquireCalls = 0;
        const Reading expected = c.fresh ? Reading{PadButtonRight, 255, 128} : Reading{PadButtonLeft, 0, 128};
        EXPECT_EQ(Read(), expected);
        EXPECT_EQ(joystick.faults.acquireCalls, c.acquires);
        // Clears faults that the row did not use up, which would otherwise spoil the first read of
        // the next one.
        joystick.faults = {};
    }
}

TEST_F(JoystickTest, ConfigurationFailureLeavesTheJoystickOut) {
    // One failed acquire during Init() is enough to keep the joystick off the list.
    joystick.faults.acquire = {1, platform::InputStatus::Failed};
    Start();
    EXPECT_TRUE(engine_->GetDeviceList().empty());
}

TEST(JoystickAxisScale, RawValuesMapLinearlyWithRestAtCentre) {
    struct Case {
        int16_t raw;
        int32_t byte;
    };
    // The byte is the raw value divided by 256, rounded down, plus 128. So -1 gives -1 + 128 =
    // 127, 255 gives 0 + 128 = 128 and 32767 gives 127 + 128 = 255. Rounding towards zero would
    // turn -1 into 128.
    const Case cases[] = {{-32768, 0}, {-16384, 64}, {-1, 127},   {0, 128},
                          {255, 128},  {256, 129},   {32767, 255}};
    for (const Case& c : cases) {
        EXPECT_EQ(platform::AxisToByte(c.raw), c.byte) << c.raw;
    }
}

} // namespace
