/*
 * Lists the system keyboard and SDL's joysticks, and opens devices from the listed instances. Open
 * takes a reference on SDL's joystick subsystem and Close gives it back, with open_ keeping the
 * two in balance. Outside that span, listing answers false and creating answers null.
 */
#include "platform/input/SdlInputSystem.h"

#include "platform/input/SdlJoystick.h"
#include "platform/input/SdlKeyboard.h"

#include <SDL.h>

#include <cstring>

namespace platform {

namespace {

// Joysticks of the same model can share this GUID, so the index is needed as well to tell them
// apart.
GuidBytes GuidOfJoystick(int index) {
    const SDL_JoystickGUID sdlGuid = SDL_JoystickGetDeviceGUID(index);
    static_assert(sizeof(sdlGuid.data) == sizeof(GuidBytes));
    GuidBytes guid;
    std::memcpy(guid.data(), sdlGuid.data, guid.size());
    return guid;
}

} // namespace

SdlInputSystem::~SdlInputSystem() {
    Close();
}

bool SdlInputSystem::Open() {
    // SDL counts these initialisations; a second one while open would need a second quit.
    if (!open_ && SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {
        open_ = true;
    }
    return open_;
}

void SdlInputSystem::Close() {
    if (open_) {
        open_ = false;
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
}

bool SdlInputSystem::EnumerateDevices(std::vector<InputDeviceInstance>& out) {
    out.clear();
    const int joysticks = SDL_NumJoysticks();
    if (!open_ || joysticks < 0) {
        return false;
    }
    // The keyboard is listed without asking SDL whether one is attached.
    out.push_back({kSystemKeyboardGuid, InputDeviceKind::Keyboard, 0});
    for (int index = 0; index < joysticks; ++index) {
        out.push_back({GuidOfJoystick(index), InputDeviceKind::Joystick, index});
    }
    return true;
}

std::unique_ptr<KeyboardDevice> SdlInputSystem::CreateKeyboard(const InputDeviceInstance& instance) {
    // The GUID alone decides here; kind and index are not looked at.
    if (!open_ || instance.guid != kSystemKeyboardGuid) {
        return nullptr;
    }
    return std::make_unique<SdlKeyboard>();
}

std::unique_ptr<JoystickDevice> SdlInputSystem::CreateJoystick(const InputDeviceInstance& instance) {
    // The joystick list may have changed since the enumeration: the index must still name that device.
    if (!open_ || instance.index < 0 || instance.index >= SDL_NumJoysticks() ||
        GuidOfJoystick(instance.index) != instance.guid) {
        return nullptr;
    }
    SDL_Joystick* joystick = SDL_JoystickOpen(instance.index);
    if (!joystick) {
        return nullptr;
    }
    // The new object owns the handle and closes it when destroyed.
    return std::make_unique<SdlJoystick>(joystick);
}

} // namespace platform
