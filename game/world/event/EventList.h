#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"

#include <cstdint>
#include <span>
#include <string>

class ObjectArena;

// Passes every message on to its clients (class id 10208): to all of them in order, or to one at random. A
// message that comes back to it while it passes one on is dropped.
class CEventList final : public CAbsClient, public CResourceObject {
public:
    static CEventList* Build(const ResourceConstruction& construction, std::string& error);

    CEventList(std::span<uint32_t> references, std::span<IRVClient*> clients, bool random)
        : references_(references), clients_(clients), random_(random) {}

    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

private:
    std::span<uint32_t> references_;
    std::span<IRVClient*> clients_;
    bool random_;
    bool forwarding_ = false;
};
