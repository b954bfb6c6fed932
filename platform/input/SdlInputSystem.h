#pragma once

#include "platform/input/InputSystem.h"

namespace platform {

// The system keyboard (under its fixed GUID) and every joystick SDL finds, under its SDL GUID. The keyboard
// reads SDL's key state and watches SDL's event queue for its buffered events, so it sees every key event
// the window's message pump takes in; the window system must have started SDL's video.
class SdlInputSystem final : public InputSystem {
public:
    SdlInputSystem() = default;
    ~SdlInputSystem() override;
    SdlInputSystem(const SdlInputSystem&) = delete;
    SdlInputSystem& operator=(const SdlInputSystem&) = delete;

    bool Open() override;
    void Close() override;
    bool EnumerateDevices(std::vector<InputDeviceInstance>& out) override;
    std::unique_ptr<KeyboardDevice> CreateKeyboard(const InputDeviceInstance& instance) override;
    std::unique_ptr<JoystickDevice> CreateJoystick(const InputDeviceInstance& instance) override;

private:
    bool open_ = false;
};

} // namespace platform
