#pragma once

#include "core/component/Interfaces.h"
#include "core/component/ListControl.h"
#include "core/component/ServerRegistration.h"
#include "game/world/actor/ActorManagerClientInfo.h"

#include <cstdint>

class CLogicCollDescInfo;
class IRVActorManager;
class ICollD;

class IRVLogicCollisionSystem : public IRVComponentServer {
public:
    // Files the node by its descriptor's shape and current category.
    virtual void Add(CLogicCollDescInfo* node) = 0;
    // Takes the node out of whichever list holds it; nothing for a node in none.
    virtual void Remove(CLogicCollDescInfo* node) = 0;
    // Categories that meet the mask are the static group.
    virtual void SetStaticMask(uint32_t mask) = 0;
};

// Finds, once per frame, which registered descriptors touch and tells their owners with ContactMessage:
// every static box against every moving box, and every static particle against the moving, then the
// static boxes, reporting only the nearest box a particle crosses. Owners may add and remove nodes from
// inside ContactMessage.
class CLogicCollisionSystem final : public IRVLogicCollisionSystem {
public:
    static constexpr int16_t kUpdatePriority = 53;

    CLogicCollisionSystem();
    ~CLogicCollisionSystem() override;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    // SystemStartMessage registers with the actor manager; ActorUpdateMessage runs the frame's passes.
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    int32_t Register(IRVClient*, int32_t) override { return 1; }
    int32_t Unregister(IRVClient*) override { return 0; }
    uintptr_t Broadcast(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }

    void Add(CLogicCollDescInfo* node) override;
    void Remove(CLogicCollDescInfo* node) override;
    void SetStaticMask(uint32_t mask) override { staticMask_ = mask; }
    uint32_t GetStaticMask() const { return staticMask_; }

    // One frame's passes.
    void RunPasses();

private:
    bool IsStatic(const ICollD& descriptor) const;
    void Insert(CListControl& list, CLogicCollDescInfo* node);
    void Regroup();
    void BoxPass();
    void ParticlePass(CListControl& boxes);
    float TestPair(ICollD* a, IRVClient* ownerA, ICollD* b, IRVClient* ownerB);
    void ReportContact(ICollD* particle, IRVClient* particleOwner, ICollD* other, IRVClient* otherOwner);

    CListControl movingBoxes_;
    CListControl staticBoxes_;
    CListControl staticParticles_;
    CListControl otherParticles_;
    CActorManagerClientInfo clientInfo_;
    uint32_t staticMask_ = 0;
    float nearestFraction_ = -1.0f;
    ICollD* nearestDescriptor_ = nullptr;
    IRVClient* nearestOwner_ = nullptr;
    uint32_t particlePass_ = 0;
    ServerRegistration<IRVActorManager> actorManager_;
};
