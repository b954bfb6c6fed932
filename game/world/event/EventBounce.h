#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"

#include <string>

// Throws the actor that set it off straight up (class id 10209).
class CEventBounce final : public CAbsClient, public CResourceObject {
public:
    static constexpr float kBounceSpeed = 4.0f;

    static CEventBounce* Build(const ResourceConstruction& construction, std::string& error);

    // EventFireMessage from an actor: BounceMessage to it, as from itself, with (0, 0, 4).
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
};
