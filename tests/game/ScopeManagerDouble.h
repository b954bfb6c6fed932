/*
 * Takes the place of the scope manager in tests and creates no scopes. Create and release calls go
 * into one list in call order and message numbers into another, so a test can run the code under
 * test and then compare the lists. The remaining methods give fixed answers and keep nothing.
 */
#pragma once

#include "core/component/Ids.h"
#include "core/scope/ScopeManager.h"

#include <cstdint>
#include <vector>

// The scope manager's create and release requests and the messages it is sent.
class ScopeRequests final : public IRVScopeManager {
public:
    struct Request {
        bool create;
        IRVScopeProxy* parent;
        uint32_t id;
        uint32_t kind;
        // Parents compare by address, so an expected request has to name the same proxy object.
        bool operator==(const Request&) const = default;
    };
    int32_t QueryInterface(uint32_t interfaceId, void** out) override {
        return AnswerInterface(interfaceId, out, static_cast<IRVScopeManager*>(this),
                               {IRVUnknownId, IRVClientId, IRVScopeManagerId});
    }
    // Keeps the messages (a checkpoint request, for one).
    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) override {
        messages.push_back(message);
        return 0;
    }
    int32_t Register(IRVClient*, int32_t) override { return 1; }
    int32_t Unregister(IRVClient*) override { return 1; }
    uintptr_t Broadcast(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }
    void SetParserFlag(uint32_t) override {}
    uint32_t GetParserFlag() override { return 0; }
    void CreateScope(IRVScopeProxy* parent, IRVLocation*, uint32_t id, uint32_t kind) override {
        requests.push_back({true, parent, id, kind});
    }
    void ReleaseScope(IRVScopeProxy* parent, IRVLocation*, uint32_t id) override {
        // A release carries no kind, so 0 is stored; an expected release must also say 0 to
        // compare equal.
        requests.push_back({false, parent, id, 0});
    }
    IRVScopeProxy* GetRoot() override { return nullptr; }
    void SetStartSegment(uint32_t) override {}
    uint32_t GetStartSegment() override { return 0; }
    void DestroyProxy(IRVScopeProxy*) override {}
    void SetRoot(IRVScopeProxy*) override {}

    std::vector<Request> requests;
    std::vector<uint32_t> messages;
};
