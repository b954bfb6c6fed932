#pragma once

#include "core/component/Interfaces.h"
#include "core/component/ListControl.h"

// Base of the simple clients: answers the client and unknown ids, ignores every message.
class CAbsClient : public IRVClient {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
};

// Node of the client lists.
class SClientList : public CElement {
public:
    explicit SClientList(IRVClient* c) : client(c) {}
    IRVClient* client;
};

// A server keeping its clients in a priority-ordered list. Clients may register and unregister (themselves
// or others) while a broadcast runs: a broadcast never calls a client after it has unregistered and never
// skips one that is still registered.
class CAbsComponentServer : public IRVComponentServer {
public:
    CAbsComponentServer() = default;
    ~CAbsComponentServer() override;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    int32_t Register(IRVClient* client, int32_t priority) override;
    int32_t Unregister(IRVClient* client) override;
    uintptr_t Broadcast(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

protected:
    CListControl& Clients() { return clients_; }

private:
    CListControl clients_;
};
