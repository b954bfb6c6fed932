#pragma once

#include "platform/GuidBytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// The instance GUID of the system keyboard, {6F1D2B61-D5A0-11CF-BFC7-444553540000}: the value Windows gives
// it, so that input settings exported from a Windows installation name the same keyboard.
inline constexpr GuidBytes kSystemKeyboardGuid{0x61, 0x2B, 0x1D, 0x6F, 0xA0, 0xD5, 0xCF, 0x11,
                                               0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00};

// Key codes are the DirectInput key codes (PC scan codes, extended keys with bit 0x80 set).
inline constexpr std::size_t kKeyCodeCount = 256;
inline constexpr std::size_t kJoystickButtonCount = 32;

// The value of an axis at rest, on the 0..255 scale every joystick axis is read in.
inline constexpr std::int32_t kAxisCentre = 128;

// A byte of key or button state with this bit set means "down".
inline constexpr std::uint8_t kInputDown = 0x80;

enum class InputDeviceKind { Keyboard, Joystick, Other };

// An attached device as the enumeration lists it; index is the backend's own handle.
struct InputDeviceInstance {
    GuidBytes guid{};
    InputDeviceKind kind = InputDeviceKind::Other;
    int index = 0;
};

enum class InputStatus {
    Ok,
    BufferOverflow, // events were lost since the last read
    NotAcquired,
    InputLost,
    Failed,
};

struct KeyEvent {
    std::uint8_t code = 0;
    bool pressed = false;
};

using KeyStates = std::array<std::uint8_t, kKeyCodeCount>;

struct JoystickState {
    std::int32_t x = kAxisCentre;
    std::int32_t y = kAxisCentre;
    std::array<std::uint8_t, kJoystickButtonCount> buttons{};
};

// An opened keyboard. Key repeats are not events.
class KeyboardDevice {
public:
    virtual ~KeyboardDevice() = default;
    // Sets up exclusive use while the application is in the foreground, with room for bufferSize events
    // between two reads.
    virtual bool Prepare(std::size_t bufferSize) = 0;
    virtual InputStatus Acquire() = 0;
    virtual InputStatus Poll() = 0;
    // The keys held now.
    virtual InputStatus ReadKeys(KeyStates& out) = 0;
    // Replaces out with up to max of the key events since the last read, oldest first. After an overflow
    // the waiting events are dropped and BufferOverflow is answered once.
    virtual InputStatus ReadEvents(std::vector<KeyEvent>& out, std::size_t max) = 0;
};

// An opened joystick: axes X and Y on 0..255, centre 128, and up to 32 buttons.
class JoystickDevice {
public:
    virtual ~JoystickDevice() = default;
    // Sets up exclusive use, also while the application is in the background.
    virtual bool Prepare() = 0;
    virtual InputStatus Acquire() = 0;
    virtual InputStatus Poll() = 0;
    virtual InputStatus ReadState(JoystickState& out) = 0;
};

// The keyboards and joysticks of the machine. Open before anything else; Close releases the system.
class InputSystem {
public:
    virtual ~InputSystem() = default;
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Replaces out with the attached devices; false when they cannot be listed.
    virtual bool EnumerateDevices(std::vector<InputDeviceInstance>& out) = 0;
    // The opened device, or null.
    virtual std::unique_ptr<KeyboardDevice> CreateKeyboard(const InputDeviceInstance& instance) = 0;
    virtual std::unique_ptr<JoystickDevice> CreateJoystick(const InputDeviceInstance& instance) = 0;
};

} // namespace platform
