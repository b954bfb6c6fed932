#pragma once

#include "core/component/Interfaces.h"
#include "core/component/ServerRegistration.h"
#include "game/world/actor/ActorManagerClientInfo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CMechanicConnection;
class IRVActor;
class IRVActorManager;

// Steps the level's ropes and the actors hung on them in fixed small time steps.
class IRVMechanicsSystem : public IRVClient {
public:
    virtual void AddConnection(CMechanicConnection* connection) = 0;
    // Nothing for a connection that was never added.
    virtual void RemoveConnection(CMechanicConnection* connection) = 0;
};

// Each frame is cut into sub-steps of at most 1/kStepRate second (at least one); every sub-step first lets
// each connection pull its ends, then lets each end actor, once however many ropes hold it, integrate.
class CMechanicsSystem final : public IRVMechanicsSystem {
public:
    static constexpr float kStepRate = 100.0f;
    // Bounds a frame's sub-steps whatever its length.
    static constexpr int32_t kMaxSubSteps = 100;
    static constexpr int16_t kSchedulingPriority = 1;

    CMechanicsSystem();
    ~CMechanicsSystem() override;
    CMechanicsSystem(const CMechanicsSystem&) = delete;
    CMechanicsSystem& operator=(const CMechanicsSystem&) = delete;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    void AddConnection(CMechanicConnection* connection) override;
    void RemoveConnection(CMechanicConnection* connection) override;

    // Read access for tests.
    size_t GetConnectionCount() const { return connections_.size(); }
    size_t GetEndpointCount() const { return endpoints_.size(); }
    int32_t GetEndpointReferences(const IRVActor* actor) const;

private:
    struct Endpoint {
        IRVActor* actor;
        int32_t references;
    };

    void Start();
    void Step(float frameSeconds);
    void AddEndpoint(IRVActor* actor);
    void ReleaseEndpoint(IRVActor* actor);

    CActorManagerClientInfo clientInfo_;
    std::vector<CMechanicConnection*> connections_;
    std::vector<Endpoint> endpoints_;
    ServerRegistration<IRVActorManager> actorManager_;
};
