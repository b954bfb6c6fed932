/*
 * Compares each device's button word with the one from the previous pass and sends the
 * differences, then the off-centre axes, to the registered clients. A message from the system
 * server enters through Receive, which runs Pass over the controller engine's device list;
 * everything found goes out through Broadcast, which filters by event class. Clients may register
 * and unregister from inside their own Receive, because removal waits until sendDepth_ is back to
 * zero.
 */
#include "devices/input/HighLevelController.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "foundation/util/Trace.h"

#include <algorithm>

namespace {

IRVComponentServer* SystemServer() {
    return GetInterfaceAs<IRVComponentServer>(SystemServerId, IRVComponentServerId);
}

uintptr_t AddressOf(const void* value) {
    return reinterpret_cast<uintptr_t>(value);
}

} // namespace

CRVHighLevelController::CRVHighLevelController()
    : deviceControl_(GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId)) {
    // Append refuses to grow past this capacity, so the entries are not reallocated while a send
    // is walking them.
    clients_.reserve(kHighLevelClientCapacity);
    if (IRVComponentServer* server = SystemServer()) {
        server->Register(this, 0);
    }
}

CRVHighLevelController::~CRVHighLevelController() {
    if (IRVComponentServer* server = SystemServer()) {
        server->Unregister(this);
    }
}

int32_t CRVHighLevelController::QueryInterface(uint32_t interfaceId, void** out) {
    // The unknown, client and server ids all answer with this one base pointer, so they give the
    // same address. The controller id needs its own cast, since a void pointer carries no base
    // class adjustment.
    IRVComponentServer* server = this;
    return AnswerInterface(interfaceId, out,
                           {{IRVUnknownId, server},
                            {IRVClientId, server},
                            {IRVComponentServerId, server},
                            {HighLevelControllerId, static_cast<IRVHighLevelController*>(this)}});
}

uintptr_t CRVHighLevelController::Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) {
    Pass();
    return 0;
}

int32_t CRVHighLevelController::Register(IRVClient* client, const uint32_t* mask) {
    // A null mask registers nothing.
    return mask ? Append(client, *mask) : 0;
}

int32_t CRVHighLevelController::Register(IRVClient* client, int32_t mask) {
    return Append(client, static_cast<uint32_t>(mask));
}

int32_t CRVHighLevelController::Append(IRVClient* client, uint32_t mask) {
    if (!client) {
        return 0;
    }
    // Entries marked as leaving still count: with eight entries and one leaving during a send, a
    // new client is refused until that send has ended.
    if (clients_.size() == kHighLevelClientCapacity) {
        TraceFormat("CRVHighLevelController: %zu clients registered, client refused\n",
                    kHighLevelClientCapacity);
        return 0;
    }
    clients_.push_back({client, mask, false});
    return 1;
}

int32_t CRVHighLevelController::Unregister(IRVClient* client) {
    int32_t removed = 0;
    for (Entry& entry : clients_) {
        // Skipping marked entries makes a second Unregister of the same client within one send
        // answer 0.
        if (entry.client == client && !entry.leaving) {
            entry.leaving = true;
            removed = 1;
        }
    }
    if (sendDepth_ == 0) {
        RemoveLeaving();
    }
    return removed;
}

// Each leaving entry, from the first on, gets the last entry in its place.
void CRVHighLevelController::RemoveLeaving() {
    // The index stays put after a removal because the entry moved in may be leaving as well. With
    // A, B, C, D and B leaving, the list becomes A, D, C.
    for (size_t i = 0; i < clients_.size();) {
        if (clients_[i].leaving) {
            clients_[i] = clients_.back();
            clients_.pop_back();
        } else {
            ++i;
        }
    }
}

uintptr_t CRVHighLevelController::Broadcast(IRVUnknown* sender, uint32_t message, uintptr_t p1,
                                            uintptr_t p2) {
    // p1 must be the address of a 32-bit event class; zero sends nothing.
    if (p1 == 0) {
        return 0;
    }
    const uint32_t eventClass = *reinterpret_cast<const uint32_t*>(p1);
    ++sendDepth_;
    // Entries appended meanwhile get the message too.
    for (size_t i = 0; i < clients_.size(); ++i) {
        // The entry is copied so that the call does not depend on the list, which the client may
        // change. A mask of 0 matches no event class.
        const Entry entry = clients_[i];
        if (!entry.leaving && (entry.mask & eventClass) != 0) {
            entry.client->Receive(sender, message, p1, p2);
        }
    }
    // Only the outermost send compacts the list; doing it in a nested one would shift entries
    // under the outer loop's index.
    if (--sendDepth_ == 0) {
        RemoveLeaving();
    }
    return 0;
}

void CRVHighLevelController::Pass() {
    if (!deviceControl_) {
        return;
    }
    // The device list belongs to the concrete engine, so the pointer from the device control has
    // to be cast down.
    auto* engine = dynamic_cast<CControllerEngine*>(deviceControl_->GetControllerEngine());
    if (!engine) {
        return;
    }
    const InputDeviceList& devices = engine->GetDeviceList();
    // Devices beyond the eighth have no remembered button word and send nothing.
    const size_t count = std::min(devices.size(), lastButtons_.size());
    for (size_t i = 0; i < count; ++i) {
        const uint32_t buttons = devices[i]->GetButtons();
        const uint32_t previous = lastButtons_[i];
        // Stored before sending, so a pass started from within a client's Receive does not report
        // the same change again.
        lastButtons_[i] = buttons;
        if (buttons != previous) {
            SendButtonChanges(previous, buttons);
        }
        SendAxes(*devices[i]);
    }
}

void CRVHighLevelController::SendButtonChanges(uint32_t previous, uint32_t buttons) {
    // Only differing bits survive the XOR: going from binary 0101 to 0110 gives 0011, which sends
    // an up message for bit 0 and a down message for bit 1.
    const uint32_t changed = previous ^ buttons;
    for (uint32_t index = 0; index < 32; ++index) {
        const uint32_t bit = uint32_t{1} << index;
        if (changed & bit) {
            const uint32_t message = ((buttons & bit) ? PadButtonDownMessage : PadButtonUpMessage) | index;
            Broadcast(this, message, AddressOf(&PadEventButtons), 0);
        }
    }
}

void CRVHighLevelController::SendAxes(CDirectInput& device) {
    const uint8_t x = static_cast<uint8_t>(device.GetAxisX());
    const uint8_t y = static_cast<uint8_t>(device.GetAxisY());
    // The second argument of an axis message points into this local array, so a client must read
    // the value during the call.
    const uint8_t axes[4] = {x, y, x, y};
    for (uint32_t axis = 0; axis < 4; ++axis) {
        // A held axis is sent again on every pass, while its return to centre sends no message.
        if (axes[axis] != kPadAxisCentre) {
            Broadcast(this, PadAxisMessage + axis, AddressOf(&PadEventAxes), AddressOf(&axes[axis]));
        }
    }
}
