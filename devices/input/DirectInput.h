#pragma once

#include "devices/input/PadState.h"
#include "foundation/util/GUID.h"
#include "platform/input/InputSystem.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Slots of a device's map: which key (keyboard) or button (joystick) plays which pad button.
enum InputMapSlot : std::size_t {
    MapUp,
    MapDown,
    MapLeft,
    MapRight,
    MapStart,
    MapTriangle,
    MapSquare,
    MapCircle,
    MapCross,
    InputMapSlotCount,
};

using InputMap = std::array<uint8_t, InputMapSlotCount>;

// The pad button of each map slot.
inline constexpr std::array<uint32_t, InputMapSlotCount> kInputMapButtons{
    PadButtonUp,       PadButtonDown,   PadButtonLeft,   PadButtonRight, PadButtonStart,
    PadButtonTriangle, PadButtonSquare, PadButtonCircle, PadButtonCross};

// Arrows, Escape, A, D, S, Space.
inline constexpr InputMap kKeyboardDefaultMap{200, 208, 203, 205, 1, 30, 32, 31, 57};
// Directions come from the axes.
inline constexpr InputMap kJoystickDefaultMap{0, 0, 0, 0, 0, 4, 3, 1, 2};

// How often a device is asked to acquire before it is given up for this attempt.
inline constexpr int kAcquireAttempts = 1001;

// Polls a keyboard or joystick device; one that is lost or not acquired is asked to acquire again for the
// next update. True when it was polled.
template <typename Device>
bool PollDevice(Device& device) {
    const platform::InputStatus status = device.Poll();
    if (status == platform::InputStatus::NotAcquired || status == platform::InputStatus::InputLost) {
        device.Acquire();
    }
    return status == platform::InputStatus::Ok;
}

// Built by the enumeration for one device and handed to its Configure.
struct InputDeviceConfig {
    CKNGUID guid;
    InputMap map;
};

// One keyboard or joystick: reduces its raw state, once per update, to a pad button word and two analog
// bytes (0..255, 128 centre).
class CDirectInput {
public:
    explicit CDirectInput(const CKNGUID& instanceGuid) : instanceGuid_(instanceGuid) {}
    virtual ~CDirectInput() = default;
    CDirectInput(const CDirectInput&) = delete;
    CDirectInput& operator=(const CDirectInput&) = delete;

    virtual uint32_t GetButtons() { return buttons_; }
    virtual int32_t GetAxisX() { return axisX_; }
    virtual int32_t GetAxisY() { return axisY_; }
    // Builds the device's table from the config and sets the device up; on failure the device is released
    // and false answered.
    virtual bool Configure(const InputDeviceConfig& config) = 0;
    virtual void Update() = 0;
    // No PC device rumbles.
    virtual void Rumble() {}

    const CKNGUID& GetInstanceGuid() const { return instanceGuid_; }

protected:
    CKNGUID instanceGuid_;
    int32_t axisX_ = kPadAxisCentre;
    int32_t axisY_ = kPadAxisCentre;
    uint32_t buttons_ = 0;
};
