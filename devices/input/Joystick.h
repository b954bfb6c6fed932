#pragma once

#include "devices/input/DirectInput.h"
#include "platform/input/InputSystem.h"

#include <memory>

// A joystick: the stick gives the analog bytes and the direction buttons, the lowest pressed button its
// pad button. The axes read centre until the first successful read.
class CJoystick final : public CDirectInput {
public:
    CJoystick(const CKNGUID& instanceGuid, std::unique_ptr<platform::JoystickDevice> device);

    // The map's start and face slots name the buttons (0 to 31).
    bool Configure(const InputDeviceConfig& config) override;
    // While the device cannot be read the previous values stay.
    void Update() override;

private:
    bool ReadState(platform::JoystickState& state);

    std::unique_ptr<platform::JoystickDevice> device_;
    std::array<uint16_t, platform::kJoystickButtonCount> buttonTable_{};
};
