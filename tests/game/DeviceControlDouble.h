/*
 * Stands in for the device layer so that code using a pad or vibration can run without hardware. A
 * Devices object gives out the pad controller and the optional controller engine it was built
 * with; whatever registers or sets a vibration through them ends up in public vectors that a test
 * reads back. The remaining calls do nothing and answer with fixed values.
 */
#pragma once

#include "core/component/AbsClient.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "devices/input/HighLevelController.h"

#include <cstdint>
#include <vector>

// The pad's sender: answers the high-level controller id and keeps the entries it is given.
class PadController final : public CAbsClient, public IRVHighLevelController {
public:
    // Answers its own id first and leaves other ids to the client base. The cast selects the
    // controller base, which in an object with two bases need not share the address of the client
    // base.
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        if (interfaceId == HighLevelControllerId) {
            return AnswerInterface(out, static_cast<IRVHighLevelController*>(this));
        }
        return CAbsClient::QueryInterface(interfaceId, out);
    }
    // Appends to both lists together, so clients[i] and masks[i] belong to the same registration.
    // The mask is read here and kept by value, so it must not be null.
    int32_t Register(IRVClient* client, const uint32_t* mask) override {
        clients.push_back(client);
        masks.push_back(*mask);
        return 1;
    }
    // Empties both lists whichever client is named, so the two stay the same length.
    int32_t Unregister(IRVClient*) override {
        clients.clear();
        masks.clear();
        return 1;
    }

    std::vector<IRVClient*> clients;
    std::vector<uint32_t> masks;
};

// A controller engine that keeps the vibrations it is told.
class VibrationRecorder final : public IRVControllerEngine {
public:
    struct Vibration {
        uint8_t left;
        uint8_t right;
        uint8_t extra;
        // Lets a test compare the whole recorded vector with an expected one.
        bool operator==(const Vibration&) const = default;
    };

    void Init() override {}
    uint32_t GetButtons() override { return 0; }
    const uint8_t* GetAnalog() override { return nullptr; }
    void SetVibration(uint8_t left, uint8_t right, uint8_t extra) override {
        vibrations.push_back({left, right, extra});
    }
    uint32_t GetVibrationEnabled() override { return 1; }
    void SetVibrationEnabled(uint32_t) override {}
    int32_t IsVibrating() override { return 0; }

    std::vector<Vibration> vibrations;
};

// The device control with the pad controller and, when given, a controller engine.
class Devices final : public IRVDeviceControl {
public:
    // Keeps a reference and a bare pointer and owns neither, so both must outlive this object.
    // Without an engine, GetControllerEngine answers null.
    explicit Devices(PadController& pad, IRVControllerEngine* engine = nullptr)
        : pad_(pad), engine_(engine) {}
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
    IRVHighLevelController* GetHighLevelController() override { return &pad_; }
    IMemoryCard* GetMemoryCard() override { return nullptr; }
    IRVLocation* OpenLocation(const char*) override { return nullptr; }
    void CloseLocation(IRVLocation*) override {}
    IRVStreamDevice* CreateMovieStreamer() override { return nullptr; }
    void DestroyMovieStreamer(IRVStreamDevice*) override {}
    IRVControllerEngine* GetControllerEngine() override { return engine_; }

private:
    PadController& pad_;
    IRVControllerEngine* engine_;
};
