/*
 * Gives clients and servers their default answers, and implements a server that owns its list
 * nodes but not the clients they point to. Register makes a node, Unregister deletes it, and the
 * destructor frees those that are left.
 */
#include "core/component/AbsClient.h"

#include "core/component/Ids.h"

int32_t CAbsClient::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVClient*>(this), {IRVUnknownId, IRVClientId});
}

uintptr_t CAbsClient::Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) {
    return 0;
}

CAbsComponentServer::~CAbsComponentServer() {
    DeleteAllNodes(clients_);
}

int32_t CAbsComponentServer::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVComponentServer*>(this),
                           {IRVUnknownId, IRVClientId, IRVComponentServerId});
}

uintptr_t CAbsComponentServer::Receive(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) {
    return 0;
}

// A null client is ignored but still answers 1; a client registered twice gets two nodes and needs
// two Unregister calls.
int32_t CAbsComponentServer::Register(IRVClient* client, int32_t priority) {
    if (client) {
        clients_.Insert(new SClientList(client), priority);
    }
    return 1;
}

int32_t CAbsComponentServer::Unregister(IRVClient* client) {
    SClientList* node =
        FindNode<SClientList>(clients_, [client](SClientList* n) { return n->client == client; });
    if (!node) {
        return 0;
    }
    clients_.Remove(node);
    delete node;
    return 1;
}

uintptr_t CAbsComponentServer::Broadcast(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) {
    // The result is that of the last client called, or 0 when the list is empty.
    uintptr_t result = 0;
    ForEachNode<SClientList>(
        clients_, [&](SClientList* node) { result = node->client->Receive(sender, message, p1, p2); });
    return result;
}
