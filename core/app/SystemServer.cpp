/*
 * Passes frame messages to the registered clients in slot order and keeps the slots in place while
 * a broadcast runs. Unregister then only queues the client in leaving_, and the outermost
 * Broadcast removes the queued ones once its depth is back at zero.
 */
#include "core/app/SystemServer.h"

#include "core/component/Ids.h"

#include <algorithm>

int32_t CSystemServer::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVComponentServer*>(this),
                           {IRVUnknownId, IRVClientId, IRVComponentServerId});
}

uintptr_t CSystemServer::Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    if (!sender) {
        Broadcast(nullptr, message, p1, p2);
    }
    return 0;
}

int32_t CSystemServer::Register(IRVClient* client, int32_t) {
    clients_.push_back(client);
    return 1;
}

int32_t CSystemServer::Unregister(IRVClient* client) {
    auto registered = std::count(clients_.begin(), clients_.end(), client);
    // Equal counts leave no registration to remove: a client registered once and already queued
    // gives 1 == 1, an unknown one 0 == 0.
    if (registered == std::count(leaving_.begin(), leaving_.end(), client)) {
        return 0;
    }
    if (broadcastDepth_ > 0) {
        leaving_.push_back(client);
    } else {
        RemoveSlotOf(client);
    }
    return 1;
}

uintptr_t CSystemServer::Broadcast(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    // Receive forwards messages without a sender, so the server's own start message would
    // otherwise reach the clients.
    if (message == SystemStartMessage) {
        return 0;
    }
    ++broadcastDepth_;
    // Indexed, with the size read again each time, because a client may register another from
    // Receive and so reallocate the array.
    for (size_t slot = 0; slot < clients_.size(); ++slot) {
        IRVClient* client = clients_[slot];
        if (client && !IsLeaving(client)) {
            client->Receive(sender, message, p1, p2);
        }
    }
    if (--broadcastDepth_ == 0) {
        for (IRVClient* client : leaving_) {
            RemoveSlotOf(client);
        }
        leaving_.clear();
    }
    return 0;
}

void CSystemServer::RemoveSlotOf(IRVClient* client) {
    auto slot = std::find(clients_.begin(), clients_.end(), client);
    if (slot != clients_.end()) {
        *slot = clients_.back();
        clients_.pop_back();
    }
}

bool CSystemServer::IsLeaving(const IRVClient* client) const {
    return std::find(leaving_.begin(), leaving_.end(), client) != leaving_.end();
}
