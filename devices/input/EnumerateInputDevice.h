#pragma once

#include "devices/input/DirectInput.h"
#include "platform/input/InputSystem.h"

#include <memory>

// The enumeration step for one attached device. A keyboard or joystick is opened, configured from the input
// settings or with its defaults, and given back; null for another kind of device, one that cannot be
// opened or configured, and a keyboard other than the one the settings name.
std::unique_ptr<CDirectInput> EnumerateInputDevice(platform::InputSystem& input,
                                                   const platform::InputDeviceInstance& instance);
