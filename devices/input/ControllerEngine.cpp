/*
 * Merges the input devices into one pad state and sends it to the clients registered on the pad
 * ports. Init has to run first: it loads the error texts, opens the input system and builds the
 * device list. From then on each UpdateMessage polls the devices, merges their buttons and axes,
 * and passes the result to the ports that have receivers. A locked port gets the neutral state in
 * its place.
 */
#include "devices/input/ControllerEngine.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "devices/input/EnumerateInputDevice.h"
#include "foundation/util/Trace.h"

#include <algorithm>

namespace {

IRVComponentServer* SystemServer() {
    return GetInterfaceAs<IRVComponentServer>(SystemServerId, IRVComponentServerId);
}

} // namespace

CControllerEngine::CControllerEngine(platform::InputSystem& input, platform::WindowSystem& windows)
    : input_(input), windows_(windows) {
    if (IRVComponentServer* server = SystemServer()) {
        server->Register(this, 0);
    }
    // Nothing asks for the menu clock earlier, so this creates it, and it registers with the system server
    // right after the engine.
    GetInterface(MenuTimerId, IRVTimerId);
}

CControllerEngine::~CControllerEngine() {
    if (IRVComponentServer* server = SystemServer()) {
        // Unregistered first, so that no update arrives while the devices are being torn down.
        server->Unregister(this);
    }
    // The devices were made from input_, so they go before it is closed.
    devices_.clear();
    if (inputOpen_) {
        input_.Close();
    }
    for (PadPort& port : ports_) {
        // The list nodes belong to the engine; the clients they point to do not and are left
        // alone.
        DeleteAllNodes(port.receivers);
    }
}

int32_t CControllerEngine::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVClient*>(this), {IRVUnknownId, IRVClientId});
}

uintptr_t CControllerEngine::Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) {
    if (message == UpdateMessage) {
        UpdatePad();
    }
    return 0;
}

void CControllerEngine::Init() {
    // Read before anything else because the later error reports need these texts; a failure here
    // can only use the fixed message.
    if (!ReadInputLanguage(errorTexts_)) {
        windows_.ShowFatalMessage("Could not open input.lan", "Error!");
        windows_.PostQuit(platform::kFatalExitCode);
        return;
    }
    if (!input_.Open()) {
        FatalInputError("Could not initialize DirectInput");
        return;
    }
    inputOpen_ = true;
    std::vector<platform::InputDeviceInstance> instances;
    if (!input_.EnumerateDevices(instances)) {
        input_.Close();
        // Keeps the destructor from closing the input system a second time.
        inputOpen_ = false;
        FatalInputError("Could not initialize DirectInput devices");
        return;
    }
    ListDevices(instances);
    const CKNGUID systemKeyboard(platform::kSystemKeyboardGuid);
    // Searches the devices that were kept, not those enumerated, so a keyboard that was left out
    // or refused over the device limit is fatal too.
    if (std::none_of(devices_.begin(), devices_.end(),
                     [&](const auto& device) { return device->GetInstanceGuid() == systemKeyboard; })) {
        FatalInputError("No system keyboard among the configured input devices");
    }
}

void CControllerEngine::ListDevices(const std::vector<platform::InputDeviceInstance>& instances) {
    for (const platform::InputDeviceInstance& instance : instances) {
        std::unique_ptr<CDirectInput> device = EnumerateInputDevice(input_, instance);
        if (!device) {
            continue;
        }
        // A device over the limit is destroyed at the end of this pass; the loop goes on, so the
        // trace names each one refused.
        if (devices_.size() == kMaxInputDevices) {
            TraceFormat("CControllerEngine: input device %s refused, %zu devices are in use\n",
                        device->GetInstanceGuid().ToString().c_str(), kMaxInputDevices);
            continue;
        }
        devices_.push_back(std::move(device));
    }
}

void CControllerEngine::FatalInputError(const char* error) {
    ReportFatalInputError(windows_, errorTexts_, error);
    windows_.PostQuit(platform::kFatalExitCode);
}

void CControllerEngine::AddPadReceiver(IRVClient* client, uint32_t port) {
    if (port < kPadPortCount && client) {
        // Duplicates are not checked: a client added twice gets the state twice per update and
        // needs two removals.
        ports_[port].receivers.Insert(new SPadReceiverElem(client), 0);
    }
}

void CControllerEngine::RemovePadReceiver(IRVClient* client, uint32_t port) {
    if (port >= kPadPortCount) {
        return;
    }
    CListControl& receivers = ports_[port].receivers;
    SPadReceiverElem* node =
        FindNode<SPadReceiverElem>(receivers, [client](SPadReceiverElem* n) { return n->client == client; });
    if (node) {
        receivers.Remove(node);
        delete node;
    }
}

// Locks nest: after two LockPad calls the port reports the neutral state until two UnlockPad calls
// bring the count back to 0.
void CControllerEngine::LockPad(uint32_t port) {
    if (port < kPadPortCount) {
        ++ports_[port].lockCount;
    }
}

void CControllerEngine::UnlockPad(uint32_t port) {
    if (port < kPadPortCount) {
        --ports_[port].lockCount;
    }
}

void CControllerEngine::Rumble(int32_t flag) {
    if (vibrationEnabled_ && flag) {
        for (const auto& device : devices_) {
            device->Rumble();
        }
    }
}

void CControllerEngine::GetButtonMap(int32_t, uint32_t out[16]) {
    if (out) {
        std::fill(out, out + 16, 0u);
    }
}

// The first device with a button down supplies all the buttons; they are not combined across
// devices. The two axes are chosen separately in the same way, so the merged state can take its
// buttons from one device and an axis from another.
void CControllerEngine::UpdatePad() {
    buttons_ = 0;
    analog_.fill(kPadAxisCentre);
    for (const auto& device : devices_) {
        // Runs for each device, even when an earlier one has already supplied the buttons and
        // axes.
        device->Update();
        if (buttons_ == 0) {
            buttons_ = device->GetButtons();
        }
        // The centre value doubles as "not set yet": a device at rest leaves the axis open for the
        // next one.
        if (analog_[0] == kPadAxisCentre) {
            analog_[0] = static_cast<uint8_t>(device->GetAxisX());
        }
        if (analog_[1] == kPadAxisCentre) {
            analog_[1] = static_cast<uint8_t>(device->GetAxisY());
        }
    }

    PadState merged{};
    std::copy(analog_.begin(), analog_.end(), merged.analog);
    merged.buttons = buttons_;
    for (PadPort& port : ports_) {
        // A port without receivers is skipped and keeps its old state.
        if (!port.receivers.GetFirst()) {
            continue;
        }
        // Ports with receivers get the same merged state, since devices are not assigned to ports;
        // only the lock count makes a difference.
        port.state = port.lockCount != 0 ? kNeutralPadState : merged;
        // Points into the port itself, and a later update overwrites it, so a client that needs
        // the state for longer must copy it.
        const uintptr_t state = reinterpret_cast<uintptr_t>(&port.state);
        ForEachNode<SPadReceiverElem>(
            port.receivers, [&](SPadReceiverElem* node) { node->client->Receive(this, 0, state, 0); });
    }
}
