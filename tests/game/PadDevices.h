/*
 * Stands in for the pad hardware and the device layer, so that code reading a pad can be driven by
 * a test. The test sets buttons and stick on the scripted engine, the code under test reads them
 * through the engine's interface, and the vibrations it sends back are kept in order for checking.
 * The device control hands out this engine and a controller that records who registered with it.
 * Both are members of the device control, so pointers to them are good only while it lives.
 */
#pragma once

#include "core/component/AbsClient.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "devices/input/HighLevelController.h"

#include <array>
#include <cstdint>
#include <vector>

// A controller engine whose buttons and stick the test sets; it keeps every vibration it is given.
class ScriptedControllerEngine final : public IRVControllerEngine {
public:
    static constexpr uint8_t kCentre = 128;

    struct Vibration {
        uint8_t left;
        uint8_t right;
        uint8_t extra;
        // Lets a test compare whole vibrations, or the whole list, with one expectation.
        bool operator==(const Vibration&) const = default;
    };

    void Init() override {}
    uint32_t GetButtons() override { return buttons; }
    // Returns the address of the live array, so a stick moved later shows through a pointer
    // fetched earlier.
    const uint8_t* GetAnalog() override { return analog.data(); }
    void SetVibration(uint8_t left, uint8_t right, uint8_t extra) override {
        vibrations.push_back({left, right, extra});
    }
    uint32_t GetVibrationEnabled() override { return 1; }
    void SetVibrationEnabled(uint32_t) override {}
    // Judged by the left motor of the last vibration alone: {0, 200, 0} counts as not vibrating.
    int32_t IsVibrating() override { return Strength() != 0 ? 1 : 0; }

    // The stick at (x, y), 0 left/up .. 255 right/down.
    void SetStick(uint8_t x, uint8_t y) {
        analog[0] = x;
        analog[1] = y;
    }
    // The left motor's strength last set, 0 before any.
    uint8_t Strength() const { return vibrations.empty() ? 0 : vibrations.back().left; }

    uint32_t buttons = 0;
    std::array<uint8_t, 4> analog{kCentre, kCentre, kCentre, kCentre};
    std::vector<Vibration> vibrations;
};

// The pad's sender: answers the high-level controller id and keeps the entries it is given.
class PadController final : public CAbsClient, public IRVHighLevelController {
public:
    // The high-level controller is a second base with its own address inside the object, so the
    // pointer has to be cast to that base before it is handed out. Other ids go to CAbsClient.
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        if (interfaceId == HighLevelControllerId) {
            return AnswerInterface(out, static_cast<IRVHighLevelController*>(this));
        }
        return CAbsClient::QueryInterface(interfaceId, out);
    }
    // The mask is read at once and stored by value, so the caller's variable may go afterwards,
    // but it must not be null. A client and its mask share one index in the two lists.
    int32_t Register(IRVClient* client, const uint32_t* mask) override {
        clients.push_back(client);
        masks.push_back(*mask);
        return 1;
    }
    // Empties both lists whichever client is given, so after one call no other client is listed
    // either.
    int32_t Unregister(IRVClient*) override {
        clients.clear();
        masks.clear();
        return 1;
    }

    std::vector<IRVClient*> clients;
    std::vector<uint32_t> masks;
};

// The device control with only the scripted controller engine and the pad's high-level controller.
class PadDeviceControl final : public IRVDeviceControl {
public:
    // All three ids give the same device control pointer. The high-level controller is not among
    // them and is reached through its getter.
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVDeviceControl*>(this),
                               {IRVUnknownId, IRVClientId, IRVDeviceControlId});
    }
    uintptr_t Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    int32_t Register(IRVClient*, int32_t) override { return 1; }
    int32_t Unregister(IRVClient*) override { return 1; }
    uintptr_t Broadcast(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    // Streams, memory card, locations and movies all answer null, so this control suits only code
    // that needs the pad.
    IRVStreamDevice* GetStreamDevice() override { return nullptr; }
    IRVStreamDevice* GetActiveStream() override { return nullptr; }
    void SetActiveStream(IRVStreamDevice*) override {}
    void ReleaseActiveStream(IRVStreamDevice*) override {}
    IRVHighLevelController* GetHighLevelController() override { return &controller; }
    IMemoryCard* GetMemoryCard() override { return nullptr; }
    IRVLocation* OpenLocation(const char*) override { return nullptr; }
    void CloseLocation(IRVLocation*) override {}
    IRVStreamDevice* CreateMovieStreamer() override { return nullptr; }
    void DestroyMovieStreamer(IRVStreamDevice*) override {}
    IRVControllerEngine* GetControllerEngine() override { return &pad; }

    ScriptedControllerEngine pad;
    PadController controller;
};
