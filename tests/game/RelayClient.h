#pragma once

#include "core/component/Ids.h"
#include "core/resource/ResourceObject.h"

// A scope entry that passes what it is sent on to a target the test sets after building it, so that an
// object's stored reference can reach the object itself.
class RelayClient final : public CResourceObject, public IRVClient {
public:
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVClient*>(this), {IRVUnknownId, IRVClientId});
    }
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override {
        return to ? to->Receive(sender, message, p1, p2) : 0;
    }

    IRVClient* to = nullptr;
};
