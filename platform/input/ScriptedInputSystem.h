#pragma once

#include "platform/input/InputSystem.h"

#include <deque>
#include <memory>
#include <vector>

namespace platform {

// Makes the next count calls of one operation answer status instead of succeeding.
struct ScriptedFailure {
    int count = 0;
    InputStatus status = InputStatus::Failed;

    InputStatus Next();
};

// What every scripted device can be made to do wrong, and how often it was asked to acquire.
struct ScriptedFaults {
    bool failCreate = false;
    bool failPrepare = false;
    ScriptedFailure acquire;
    ScriptedFailure poll;
    ScriptedFailure read;
    int acquireCalls = 0;
};

// A keyboard a test plays. Events are buffered once the opened device is prepared, up to its buffer size.
class ScriptedKeyboard {
public:
    explicit ScriptedKeyboard(const GuidBytes& guid) : guid_(guid) {}

    void Press(std::uint8_t code);
    void Release(std::uint8_t code);
    // A press and a release between two reads.
    void Tap(std::uint8_t code);

    const GuidBytes& Guid() const { return guid_; }
    ScriptedFaults faults;

private:
    friend class ScriptedKeyboardDevice;
    void Queue(KeyEvent event);

    GuidBytes guid_;
    KeyStates held_{};
    std::deque<KeyEvent> events_;
    std::size_t capacity_ = 0;
    bool overflow_ = false;
};

// A joystick a test plays.
class ScriptedJoystick {
public:
    explicit ScriptedJoystick(const GuidBytes& guid) : guid_(guid) {}

    void SetAxes(std::int32_t x, std::int32_t y);
    void Press(std::size_t button);
    void Release(std::size_t button);

    const GuidBytes& Guid() const { return guid_; }
    ScriptedFaults faults;

private:
    friend class ScriptedJoystickDevice;

    GuidBytes guid_;
    JoystickState state_;
};

// Devices a test attaches in the order the enumeration lists them. The system outlives what it creates.
class ScriptedInputSystem final : public InputSystem {
public:
    ScriptedKeyboard& AttachKeyboard(const GuidBytes& guid = kSystemKeyboardGuid);
    ScriptedJoystick& AttachJoystick(const GuidBytes& guid);
    // A device of another kind (a mouse): listed, but neither a keyboard nor a joystick.
    void AttachOther(const GuidBytes& guid);

    bool Open() override;
    void Close() override { open_ = false; }
    bool EnumerateDevices(std::vector<InputDeviceInstance>& out) override;
    std::unique_ptr<KeyboardDevice> CreateKeyboard(const InputDeviceInstance& instance) override;
    std::unique_ptr<JoystickDevice> CreateJoystick(const InputDeviceInstance& instance) override;

    bool IsOpen() const { return open_; }
    bool failOpen = false;
    bool failEnumeration = false;

private:
    std::vector<InputDeviceInstance> instances_;
    std::vector<std::unique_ptr<ScriptedKeyboard>> keyboards_;
    std::vector<std::unique_ptr<ScriptedJoystick>> joysticks_;
    bool open_ = false;
};

} // namespace platform
