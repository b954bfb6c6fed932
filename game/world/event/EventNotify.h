#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"

#include <cstdint>
#include <string>

// Passes a stored message to a client of the scope or to a component (class id 10212).
class CEventNotify final : public CAbsClient, public CResourceObject {
public:
    static CEventNotify* Build(const ResourceConstruction& construction, std::string& error);

    CEventNotify(uint32_t targetReference, uint32_t componentId, uint32_t message, uint32_t p1, uint32_t p2)
        : targetReference_(targetReference), componentId_(componentId), message_(message), p1_(p1), p2_(p2) {}

    // The target: the referenced client, or without a reference the component's client interface; none for a
    // message whose parameters would be taken for addresses.
    void Link(const ResourceConstruction& construction) override;
    // EventFireMessage: the stored message to the target, as from the sender of the fire.
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    IRVClient* GetTarget() const { return target_; }

private:
    uint32_t targetReference_;
    uint32_t componentId_;
    uint32_t message_;
    uint32_t p1_;
    uint32_t p2_;
    IRVClient* target_ = nullptr;
    bool forwarding_ = false;
};
