/*
 * Translates keys into pad buttons and axis values through a table indexed by key code. Configure
 * fills that table and acquires the device; Update merges the keys now held with the buffered key
 * events and walks the codes once in ascending order. The axes have just three values, 0, 128 and
 * 255.
 */
#include "devices/input/Keyboard.h"

namespace {

struct FixedKey {
    uint8_t code;
    uint16_t button;
};

// '1' to '8' on the number row and on the numeric pad, Return and Escape.
constexpr FixedKey kFixedKeys[] = {
    {2, PadButtonCircle},  {3, PadButtonCross},  {4, PadButtonSquare},  {5, PadButtonTriangle},
    {6, PadButtonL1},      {7, PadButtonL2},     {8, PadButtonR1},      {9, PadButtonR2},
    {79, PadButtonCircle}, {80, PadButtonCross}, {81, PadButtonSquare}, {75, PadButtonTriangle},
    {76, PadButtonL1},     {77, PadButtonL2},    {71, PadButtonR1},     {72, PadButtonR2},
    {28, PadButtonCross},  {1, PadButtonStart},
};

} // namespace

CKeyboard::CKeyboard(const CKNGUID& instanceGuid, std::unique_ptr<platform::KeyboardDevice> device)
    : CDirectInput(instanceGuid), device_(std::move(device)) {}

bool CKeyboard::Configure(const InputDeviceConfig& config) {
    keyTable_.fill(0);
    for (const FixedKey& key : kFixedKeys) {
        keyTable_[key.code] = key.button;
    }
    // Written after the fixed keys so that the map wins: a map naming code 28 for triangle takes
    // Return away from cross.
    for (size_t slot = 0; slot < InputMapSlotCount; ++slot) {
        keyTable_[config.map[slot]] = static_cast<uint16_t>(kInputMapButtons[slot]);
    }
    if (!device_ || !device_->Prepare(kKeyboardBufferSize)) {
        device_.reset();
        return false;
    }
    for (int attempt = 0; attempt < kAcquireAttempts; ++attempt) {
        if (device_->Acquire() == platform::InputStatus::Ok) {
            return true;
        }
    }
    device_.reset();
    return false;
}

void CKeyboard::Update() {
    if (!device_) {
        return;
    }
    if (!PollDevice(*device_)) {
        return;
    }
    platform::KeyStates keys{};
    device_->ReadKeys(keys);
    // A failed event read leaves before anything is cleared, so the previous buttons and axes
    // stand for this update.
    if (device_->ReadEvents(events_, kKeyboardBufferSize) != platform::InputStatus::Ok) {
        ReacquireWhileLost();
        return;
    }
    // A key pressed and released since the last update still counts for this one.
    for (const platform::KeyEvent& event : events_) {
        // Release events are passed over, since clearing the bit would lose a key tapped between
        // two updates.
        if (event.pressed) {
            keys[event.code] |= platform::kInputDown;
        }
    }

    axisX_ = kPadAxisCentre;
    axisY_ = kPadAxisCentre;
    buttons_ = 0;
    for (size_t code = 0; code < keys.size(); ++code) {
        if (!(keys[code] & platform::kInputDown)) {
            continue;
        }
        const uint16_t button = keyTable_[code];
        // Ascending code order settles opposite keys. With the default map, up (200) and down
        // (208) together leave Y at 255, as the later one overwrites; left (203) and right (205)
        // leave X at 0, as the first one stays. Both button bits are set in either case.
        if (button == PadButtonUp) {
            axisY_ = 0;
        } else if (button == PadButtonDown) {
            axisY_ = 255;
        } else if (button == PadButtonLeft && axisX_ == kPadAxisCentre) {
            axisX_ = 0;
        } else if (button == PadButtonRight && axisX_ == kPadAxisCentre) {
            axisX_ = 255;
        }
        buttons_ |= button;
    }
}

void CKeyboard::ReacquireWhileLost() {
    for (int attempt = 0; attempt < kAcquireAttempts; ++attempt) {
        // Any status other than InputLost ends the attempts, success or not; the next update polls
        // again.
        if (device_->Acquire() != platform::InputStatus::InputLost) {
            return;
        }
    }
}
