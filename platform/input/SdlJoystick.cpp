/*
 * Reads an opened SDL joystick in the ranges of the JoystickDevice interface and closes its handle
 * at the end. Poll refreshes the state SDL caches and ReadState translates that cache, so the
 * values are only as recent as SDL's last update.
 */
#include "platform/input/SdlJoystick.h"

#include "platform/input/InputUnits.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

namespace {

std::int32_t ReadAxis(SDL_Joystick* joystick, int axis) {
    if (axis >= SDL_JoystickNumAxes(joystick)) {
        return kAxisCentre;
    }
    // Raw -32768 becomes 0 and 32767 becomes 65535 >> 8 = 255.
    return AxisToByte(SDL_JoystickGetAxis(joystick, axis));
}

} // namespace

SdlJoystick::~SdlJoystick() {
    SDL_JoystickClose(joystick_);
}

InputStatus SdlJoystick::Acquire() {
    return SDL_JoystickGetAttached(joystick_) ? InputStatus::Ok : InputStatus::Failed;
}

InputStatus SdlJoystick::Poll() {
    SDL_JoystickUpdate();
    return SDL_JoystickGetAttached(joystick_) ? InputStatus::Ok : InputStatus::InputLost;
}

InputStatus SdlJoystick::ReadState(JoystickState& out) {
    if (!SDL_JoystickGetAttached(joystick_)) {
        return InputStatus::InputLost;
    }
    out.x = ReadAxis(joystick_, 0);
    out.y = ReadAxis(joystick_, 1);
    out.buttons.fill(0);
    // SDL answers a negative count on error, and more than 32 buttons would run past the array.
    const int buttons = std::clamp(SDL_JoystickNumButtons(joystick_), 0, int{kJoystickButtonCount});
    for (int button = 0; button < buttons; ++button) {
        if (SDL_JoystickGetButton(joystick_, button)) {
            out.buttons[static_cast<std::size_t>(button)] = kInputDown;
        }
    }
    return InputStatus::Ok;
}

} // namespace platform
