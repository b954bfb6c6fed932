/*
 * Turns a joystick's raw axes and buttons into the pad's button word and analog bytes. Configure
 * builds a table from joystick button to pad button and acquires the device, and Update depends on
 * both. Each update polls, reads, filters the axes and then derives the directions from the
 * filtered values.
 */
#include "devices/input/Joystick.h"

#include <algorithm>

namespace {

// Values strictly inside this band read as centre.
constexpr int32_t kDeadZoneLow = 112;
constexpr int32_t kDeadZoneHigh = 144;
// Left and right need the outer eighth of the range.
constexpr int32_t kLeftBelow = 32;
constexpr int32_t kRightAbove = 224;

// Clamping keeps the result within a byte. 113 to 143 become 128, while 112 and 144 pass through
// unchanged.
int32_t OutsideDeadZone(int32_t value) {
    value = std::clamp(value, 0, 255);
    return value > kDeadZoneLow && value < kDeadZoneHigh ? int32_t{kPadAxisCentre} : value;
}

} // namespace

CJoystick::CJoystick(const CKNGUID& instanceGuid, std::unique_ptr<platform::JoystickDevice> device)
    : CDirectInput(instanceGuid), device_(std::move(device)) {}

bool CJoystick::Configure(const InputDeviceConfig& config) {
    buttonTable_.fill(0);
    // Starts past the direction slots, whose zeros would otherwise claim button 0. When two slots
    // name the same button, the later one wins.
    for (size_t slot = MapStart; slot < InputMapSlotCount; ++slot) {
        // The enumeration checks the configured numbers; the table is never written past whatever comes.
        const uint8_t button = config.map[slot];
        if (button < buttonTable_.size()) {
            buttonTable_[button] = static_cast<uint16_t>(kInputMapButtons[slot]);
        }
    }
    if (!device_ || !device_->Prepare() || device_->Acquire() != platform::InputStatus::Ok) {
        // An empty pointer makes later updates return at once.
        device_.reset();
        return false;
    }
    return true;
}

void CJoystick::Update() {
    if (!device_) {
        return;
    }
    if (!PollDevice(*device_)) {
        return;
    }
    platform::JoystickState state;
    if (!ReadState(state)) {
        return;
    }

    axisX_ = OutsideDeadZone(state.x);
    axisY_ = OutsideDeadZone(state.y);
    buttons_ = 0;
    // The vertical directions need only leave the dead zone, the horizontal ones much more: 112
    // already gives up on Y but no direction on X, where left begins at 31.
    if (axisY_ < kPadAxisCentre) {
        buttons_ |= PadButtonUp;
    } else if (axisY_ > kPadAxisCentre) {
        buttons_ |= PadButtonDown;
    }
    if (axisX_ < kLeftBelow) {
        buttons_ |= PadButtonLeft;
    } else if (axisX_ > kRightAbove) {
        buttons_ |= PadButtonRight;
    }
    // The search stops at the lowest pressed button: with the default map, 1 and 3 held together
    // give circle only. A button without a table entry adds nothing, yet still hides the higher
    // ones.
    const auto pressed = std::find_if(state.buttons.begin(), state.buttons.end(),
                                      [](uint8_t button) { return (button & platform::kInputDown) != 0; });
    if (pressed != state.buttons.end()) {
        buttons_ |= buttonTable_[static_cast<size_t>(pressed - state.buttons.begin())];
    }
}

// A lost device is acquired again and, when that works, read once more.
bool CJoystick::ReadState(platform::JoystickState& state) {
    platform::InputStatus status = device_->ReadState(state);
    if (status == platform::InputStatus::InputLost && device_->Acquire() == platform::InputStatus::Ok) {
        status = device_->ReadState(state);
    }
    return status == platform::InputStatus::Ok;
}
