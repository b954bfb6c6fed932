#pragma once

#include "core/component/Interfaces.h"

#include <cstddef>
#include <vector>

// The server of the frame messages. Clients are kept in an array in registration order; removing a client
// moves the last one into its slot. The array grows as needed.
//
// A client that unregisters (itself or another) while a broadcast runs is not called again; its slot is
// given up when the outermost broadcast ends, with the same moves as an immediate removal, so that every
// remaining client is called exactly once per broadcast.
class CSystemServer : public IRVComponentServer {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    int32_t Register(IRVClient* client, int32_t priority) override;
    int32_t Unregister(IRVClient* client) override;
    uintptr_t Broadcast(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    size_t GetClientCount() const { return clients_.size(); }
    IRVClient* GetClient(size_t slot) const { return clients_.at(slot); }

private:
    void RemoveSlotOf(IRVClient* client);
    bool IsLeaving(const IRVClient* client) const;

    std::vector<IRVClient*> clients_;
    std::vector<IRVClient*> leaving_;
    int broadcastDepth_ = 0;
};
