#pragma once

#include "core/component/ComponentTable.h"
#include "core/component/Interfaces.h"

#include <cstdint>

// A client's place with one server found in the component table: Join looks the server up and registers
// the client with it; the client is unregistered again when the registration goes.
template <typename Server>
class ServerRegistration {
public:
    ServerRegistration() = default;
    ServerRegistration(const ServerRegistration&) = delete;
    ServerRegistration& operator=(const ServerRegistration&) = delete;
    ~ServerRegistration() {
        if (server_) {
            server_->Unregister(client_);
        }
    }

    // Registers client with the server under componentId; without such a server nothing is registered.
    template <typename Argument>
    void Join(uint32_t componentId, uint32_t interfaceId, IRVClient* client, Argument argument) {
        server_ = GetInterfaceAs<Server>(componentId, interfaceId);
        client_ = client;
        if (server_) {
            server_->Register(client, argument);
        }
    }

    Server* Get() const { return server_; }

private:
    Server* server_ = nullptr;
    IRVClient* client_ = nullptr;
};
