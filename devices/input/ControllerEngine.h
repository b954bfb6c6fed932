#pragma once

#include "core/component/Interfaces.h"
#include "core/component/ListControl.h"
#include "core/io/Devices.h"
#include "devices/input/DirectInput.h"
#include "devices/input/InputErrors.h"
#include "devices/input/PadState.h"
#include "platform/input/InputSystem.h"
#include "platform/window/WindowSystem.h"

#include <array>
#include <memory>
#include <vector>

// The most input devices in use; the high-level controller keeps one button word for each.
inline constexpr size_t kMaxInputDevices = 8;
inline constexpr uint32_t kPadPortCount = 4;

// Node of a pad port's receiver list.
class SPadReceiverElem : public CElement {
public:
    explicit SPadReceiverElem(IRVClient* c) : client(c) {}
    IRVClient* client;
};

// One of the four pad ports: while locked it hands its receivers the neutral state.
struct PadPort {
    int16_t lockCount = 0;
    PadState state = kNeutralPadState;
    CListControl receivers;
};

using InputDeviceList = std::vector<std::unique_ptr<CDirectInput>>;

// Turns every keyboard and joystick into the state of one console pad. The device control owns it; it
// registers with the system server when built and rebuilds the pad state on every UpdateMessage: the first
// device in list order that reports a button gives the whole button word, and each axis comes from the
// first device whose value is off centre. Each port with receivers then hands them its state (message 0,
// p1 the port's PadState).
class CControllerEngine final : public IRVControllerEngine, public IRVClient {
public:
    CControllerEngine(platform::InputSystem& input, platform::WindowSystem& windows);
    // Unregisters, then deletes the devices, closes the input system and frees the receiver nodes.
    ~CControllerEngine() override;
    CControllerEngine(const CControllerEngine&) = delete;
    CControllerEngine& operator=(const CControllerEngine&) = delete;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    // Reads "input.lan", opens the input system and lists every usable device. A missing language file (its
    // own box), a failure of the input system and a missing system keyboard (the fatal input error) each
    // post the quit message with the fatal exit code.
    void Init() override;

    // Ports past the fourth are ignored by the port operations.
    void AddPadReceiver(IRVClient* client, uint32_t port);
    void RemovePadReceiver(IRVClient* client, uint32_t port);
    void LockPad(uint32_t port);
    // Has no lower bound: a port unlocked more often than locked stays neutral.
    void UnlockPad(uint32_t port);

    int32_t IsAvailable() { return 1; }
    void SetActuator(int32_t, int32_t, int32_t, int32_t) { Rumble(1); }
    void SetVibration(uint8_t, uint8_t, uint8_t) override { Rumble(1); }
    // Asks every device to rumble while vibration is enabled; no PC device does.
    void Rumble(int32_t flag);
    int32_t IsVibrating() override { return 0; }
    uint32_t GetVibrationEnabled() override { return vibrationEnabled_; }
    void SetVibrationEnabled(uint32_t value) override { vibrationEnabled_ = value; }

    // Nothing fills the button maps: every map reads as zeros and there is no map table.
    int32_t GetButtonMapCount() { return kButtonMapCount; }
    int32_t GetButtonMapIndex() { return buttonMapIndex_; }
    void SetButtonMapIndex(int32_t index) { buttonMapIndex_ = index; }
    const uint32_t* GetButtonMapTable() { return nullptr; }
    void GetButtonMap(int32_t index, uint32_t out[16]);
    uint32_t GetCurrentButtonMapEntry() { return 0; }

    uint32_t GetButtons() override { return buttons_; }
    const uint8_t* GetAnalog() override { return analog_.data(); }
    void SetOption(int32_t value) { option_ = value; }
    int32_t GetOption() { return option_; }
    int32_t GetOption2() { return 0; }

    const InputDeviceList& GetDeviceList() const { return devices_; }

private:
    static constexpr int32_t kButtonMapCount = 2;

    void UpdatePad();
    void ListDevices(const std::vector<platform::InputDeviceInstance>& instances);
    void FatalInputError(const char* error);

    platform::InputSystem& input_;
    platform::WindowSystem& windows_;
    bool inputOpen_ = false;
    InputDeviceList devices_;
    int32_t buttonMapIndex_ = 0;
    uint32_t buttons_ = 0;
    int32_t option_ = 0;
    std::array<uint8_t, 4> analog_{kPadAxisCentre, kPadAxisCentre, kPadAxisCentre, kPadAxisCentre};
    std::array<PadPort, kPadPortCount> ports_;
    uint32_t vibrationEnabled_ = 0;
    InputErrorTexts errorTexts_;
};
