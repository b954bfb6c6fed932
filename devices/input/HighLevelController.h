#pragma once

#include "core/component/Interfaces.h"
#include "core/io/Devices.h"
#include "devices/input/ControllerEngine.h"

#include <array>
#include <vector>

class IRVDeviceControl;

inline constexpr uint32_t HighLevelControllerId = 0x1000701;
inline constexpr size_t kHighLevelClientCapacity = 8;

// Turns each input device's own changes into pad messages: on every message it receives (four times a
// frame) it sends one PadButtonDownMessage or PadButtonUpMessage per changed button bit, in ascending bit
// order, and one PadAxisMessage per off-centre axis (X, Y, then copies of X and Y as the second stick).
// Clients register with an event-class mask and get the messages of the classes they asked for.
//
// A client that unregisters (itself or another) while a message is being sent is not called again; its
// entries are given up when the outermost send ends, with the moves of an immediate removal, so every
// remaining client gets every message once.
class CRVHighLevelController final : public IRVHighLevelController, public IRVComponentServer {
public:
    // Finds the device control and registers with the system server.
    CRVHighLevelController();
    ~CRVHighLevelController() override;
    CRVHighLevelController(const CRVHighLevelController&) = delete;
    CRVHighLevelController& operator=(const CRVHighLevelController&) = delete;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    // Appends an entry (a client registered twice has two); a ninth entry is refused with a trace and 0.
    int32_t Register(IRVClient* client, const uint32_t* mask) override;
    // The component-server form takes the mask by value.
    int32_t Register(IRVClient* client, int32_t mask) override;
    // Removes every entry of the client, moving the last entry into each freed place; 1 when one was found.
    int32_t Unregister(IRVClient* client) override;
    // Sends to every entry whose mask shares a bit with the event class p1 points to, in entry order.
    uintptr_t Broadcast(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

private:
    struct Entry {
        IRVClient* client;
        uint32_t mask;
        bool leaving;
    };

    int32_t Append(IRVClient* client, uint32_t mask);
    void RemoveLeaving();
    void Pass();
    void SendButtonChanges(uint32_t previous, uint32_t buttons);
    void SendAxes(CDirectInput& device);

    IRVDeviceControl* deviceControl_;
    std::array<uint32_t, kMaxInputDevices> lastButtons_{};
    std::vector<Entry> clients_;
    int sendDepth_ = 0;
};
