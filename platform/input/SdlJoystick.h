#pragma once

#include "platform/input/InputSystem.h"

struct _SDL_Joystick;

namespace platform {

// One SDL joystick: its first two axes as X and Y, its first 32 buttons. Unplugged, it reads as lost.
class SdlJoystick final : public JoystickDevice {
public:
    explicit SdlJoystick(_SDL_Joystick* joystick) : joystick_(joystick) {}
    ~SdlJoystick() override;
    SdlJoystick(const SdlJoystick&) = delete;
    SdlJoystick& operator=(const SdlJoystick&) = delete;

    bool Prepare() override { return true; }
    InputStatus Acquire() override;
    InputStatus Poll() override;
    InputStatus ReadState(JoystickState& out) override;

private:
    _SDL_Joystick* joystick_;
};

} // namespace platform
