#pragma once

#include "core/app/SystemServer.h"
#include "core/component/AbsClient.h"
#include "core/component/ComponentRegistry.h"
#include "core/component/ComponentTable.h"
#include "core/component/EngineReset.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/timer/CoreFactory.h"
#include "devices/input/ControllerEngine.h"
#include "devices/input/HighLevelController.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "platform/TraceSink.h"
#include "platform/input/ScriptedInputSystem.h"
#include "platform/window/HeadlessWindowSystem.h"
#include "tests/support/InputDeviceProvider.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// GUIDs of scripted devices other than the system keyboard.
inline constexpr platform::GuidBytes kJoystickGuidA{0xA1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01};
inline constexpr platform::GuidBytes kJoystickGuidB{0xB2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02};
inline constexpr platform::GuidBytes kOtherKeyboardGuid{0xC3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x03};

// DirectInput key codes used by the tests.
namespace keys {
inline constexpr uint8_t kEscape = 1, kOne = 2, kW = 17, kReturn = 28, kA = 30, kS = 31, kD = 32, kSpace = 57,
                         kUp = 200, kLeft = 203, kRight = 205, kDown = 208;
} // namespace keys

// The braced text of a GUID, as the settings store it.
inline std::string GuidText(const platform::GuidBytes& guid) {
    return CKNGUID(guid).ToString();
}

// One frame of the merged pad state: the button word and the stick.
struct Reading {
    uint32_t buttons;
    int32_t x;
    int32_t y;
    bool operator==(const Reading&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Reading& r) {
    return out << std::hex << "{buttons 0x" << r.buttons << std::dec << ", x " << r.x << ", y " << r.y << "}";
}

// What a pad client was sent: the message, the event class p1 points to and the byte p2 points to (-1 none).
struct PadMessage {
    uint32_t message;
    uint32_t eventClass;
    int axis;
    bool operator==(const PadMessage&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PadMessage& m) {
    return out << std::hex << "{0x" << m.message << ", class " << m.eventClass << std::dec << ", axis "
               << m.axis << "}";
}

class PadClient : public CAbsClient {
public:
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override {
        senders.push_back(sender);
        const int axis = p2 ? *reinterpret_cast<const uint8_t*>(p2) : -1;
        messages.push_back({message, p1 ? *reinterpret_cast<const uint32_t*>(p1) : 0, axis});
        if (onReceive) {
            onReceive(message);
        }
        return 0;
    }

    std::vector<PadMessage> messages;
    std::vector<IRVUnknown*> senders;
    std::function<void(uint32_t)> onReceive;
};

// A fresh engine core for the input tests: a system server in the component table, the clock factory in
// the root registry, an empty registry, a manual clock and a temporary current folder holding "input.lan".
class ControllerFixture : public ::testing::Test {
protected:
    ControllerFixture() : currentFolder_(folder.Path()) {
        ResetEngine();
        platform::InstallClock(&clock_);
        platform::Registry::Install(platform::Registry());
        folder.Write("input.lan", "Input failure\nThe input system could not start.\n");
        RegisterComponent(SystemServerId, &server, 0);
        CComponentRegistry::Instance().AddFactory(&clocks_);
    }
    ~ControllerFixture() override {
        StopDeviceControl();
        ResetEngine();
    }

    // Registry lines of the per-application key (input settings).
    static void InstallSettings(const std::string& lines) {
        platform::Registry::Install(
            platform::Registry::Parse("REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\OLM\\604]\n" + lines));
    }

    std::unique_ptr<CControllerEngine> MakeEngine() {
        return std::make_unique<CControllerEngine>(input, window);
    }

    // Builds the device control with the input devices, enters it in the component table and starts it.
    void StartDeviceControl() {
        deviceControl_ = std::make_unique<CRVDeviceControl>(&provider_);
        RegisterComponent(DeviceControlId, deviceControl_.get(), 2);
        deviceControl_->Receive(nullptr, SystemStartMessage, 0, 0);
    }
    void StopDeviceControl() {
        if (deviceControl_) {
            server.Unregister(deviceControl_.get());
            deviceControl_.reset();
        }
    }
    CControllerEngine& Engine() {
        return *dynamic_cast<CControllerEngine*>(deviceControl_->GetControllerEngine());
    }
    CRVHighLevelController& Controller() {
        return *dynamic_cast<CRVHighLevelController*>(deviceControl_->GetHighLevelController());
    }

    // One frame: the four frame messages through the system server.
    void Frame() {
        for (uint32_t message : {FrameTickMessage, UpdateMessage, DrawMessage, RenderMessage}) {
            server.Receive(nullptr, message, 0, 0);
        }
    }
    void Update() { server.Receive(nullptr, UpdateMessage, 0, 0); }

    std::vector<platform::WindowEvent> PostedEvents() {
        std::vector<platform::WindowEvent> events;
        while (std::optional<platform::WindowEvent> event = window.PollEvent()) {
            events.push_back(*event);
        }
        return events;
    }
    bool QuitPosted() {
        for (const platform::WindowEvent& event : PostedEvents()) {
            if (event.type == platform::WindowEventType::Quit && event.code == platform::kFatalExitCode) {
                return true;
            }
        }
        return false;
    }

    testing_support::TempFolder folder;
    CSystemServer server;
    platform::HeadlessWindowSystem window;
    platform::ScriptedInputSystem input;
    platform::TraceCapture traces;

private:
    testing_support::ScopedCurrentFolder currentFolder_;
    platform::ManualClock clock_{1000};
    CCoreFactory clocks_;
    InputDeviceProvider provider_{input, window};
    std::unique_ptr<CRVDeviceControl> deviceControl_;
};
