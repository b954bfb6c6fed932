#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"

#include <cstdint>
#include <string>

class IRVActor;
class IRVMechanicsSystem;

// A rope between two actors with the length they had when the level was built (class id 10271). Stretched
// beyond it, it pulls both ends toward each other by stiffness per unit of stretch; slack, it pulls with 0.
class CMechanicConnection final : public CAbsClient, public CResourceObject {
public:
    // Null with the reason when the record does not fit the image.
    static CMechanicConnection* Build(const ResourceConstruction& construction, std::string& error);

    CMechanicConnection(uint32_t key, uint32_t endpointA, uint32_t endpointB, float stiffness)
        : key_(key), endpointAReference_(endpointA), endpointBReference_(endpointB), stiffness_(stiffness) {}
    ~CMechanicConnection() override;

    // Resolves both ends (the connection stays out of the system when one is missing), takes the rest
    // length and joins the mechanics system.
    void Link(const ResourceConstruction& construction) override;

    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    IRVActor* GetEndpointA() const { return endpointA_; }
    IRVActor* GetEndpointB() const { return endpointB_; }
    float GetRestLength() const { return restLength_; }

private:
    // Sends each end its share of the pull for one sub-step.
    void Pull();

    uint32_t key_;
    uint32_t endpointAReference_;
    uint32_t endpointBReference_;
    float stiffness_;
    IRVActor* endpointA_ = nullptr;
    IRVActor* endpointB_ = nullptr;
    float restLength_ = 0.0f;
    IRVMechanicsSystem* system_ = nullptr;
};
