#pragma once

#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"

#include <array>
#include <cstdint>

// A controller engine whose buttons and stick the test sets; it records the vibration it is given.
class ScriptedControllerEngine final : public IRVControllerEngine {
public:
    static constexpr uint8_t kCentre = 128;

    void Init() override {}
    uint32_t GetButtons() override { return buttons; }
    const uint8_t* GetAnalog() override { return analog.data(); }
    void SetVibration(uint8_t left, uint8_t, uint8_t) override {
        vibrating = left != 0;
        strength = left;
        ++vibrationCalls;
    }
    uint32_t GetVibrationEnabled() override { return 1; }
    void SetVibrationEnabled(uint32_t) override {}
    int32_t IsVibrating() override { return vibrating ? 1 : 0; }

    // The stick at (x, y), 0 left/up .. 255 right/down.
    void SetStick(uint8_t x, uint8_t y) {
        analog[0] = x;
        analog[1] = y;
    }

    uint32_t buttons = 0;
    std::array<uint8_t, 4> analog{kCentre, kCentre, kCentre, kCentre};
    bool vibrating = false;
    uint8_t strength = 0;
    int vibrationCalls = 0;
};

// The device control with only the controller engine and, when the test gives one, the high-level controller.
class PadDeviceControl final : public IRVDeviceControl {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVDeviceControl*>(this),
                               {IRVUnknownId, IRVClientId, IRVDeviceControlId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    int32_t Register(IRVClient*, int32_t) override { return 1; }
    int32_t Unregister(IRVClient*) override { return 1; }
    uintptr_t Broadcast(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    IRVStreamDevice* GetStreamDevice() override { return nullptr; }
    IRVStreamDevice* GetActiveStream() override { return nullptr; }
    void SetActiveStream(IRVStreamDevice*) override {}
    void ReleaseActiveStream(IRVStreamDevice*) override {}
    IRVHighLevelController* GetHighLevelController() override { return highLevel; }
    IMemoryCard* GetMemoryCard() override { return nullptr; }
    IRVLocation* OpenLocation(const char*) override { return nullptr; }
    void CloseLocation(IRVLocation*) override {}
    IRVStreamDevice* CreateMovieStreamer() override { return nullptr; }
    void DestroyMovieStreamer(IRVStreamDevice*) override {}
    IRVControllerEngine* GetControllerEngine() override { return &pad; }

    ScriptedControllerEngine pad;
    IRVHighLevelController* highLevel = nullptr;
};
