#pragma once

#include "core/component/Interfaces.h"
#include "core/component/ListControl.h"
#include "core/component/ServerRegistration.h"
#include "game/world/actor/ActorManagerClientInfo.h"
#include "game/world/ground/GroundQuadTreeSet.h"

#include <cstdint>

class CPhysicCollDElement;
class IRVActorManager;
class IRVTimer;
struct BodyState;

// Moves the level's bodies once per frame over the ground and against the obstacles, and answers ground
// queries for any point. It never moves a body itself: each body's owner gets the resolved position.
class IRVPhysicCollisionSystem : public IRVComponentServer {
public:
    // A ground quadtree joins the ground set (at most five); any other element the bodies or the obstacles.
    virtual void Add(CPhysicCollDElement* element) = 0;
    // Nothing for an element that is not registered.
    virtual void Remove(CPhysicCollDElement* element) = 0;
    virtual void SetElementFlag(CPhysicCollDElement* element, int32_t flag) = 0;
    // The first ground quadtree with ground under (point[0], point[1]) fills out: 1. None: 0, out untouched.
    virtual int32_t QueryGround(GroundContact& out, const float point[2]) = 0;
};

class CPhysicCollisionSystem final : public IRVPhysicCollisionSystem {
public:
    static constexpr int16_t kUpdatePriority = 50;
    static constexpr int32_t kSweepLimit = 3;
    // The downward probe that keeps a standing body in contact with what is under it.
    static constexpr float kProbeDepth = 20.0f;
    // A body more than this above its ground (with the probe) is airborne.
    static constexpr float kAirborneHeight = 10.0f;
    // How far a stopped body is put out from the contact.
    static constexpr float kContactStandOff = 5.0f;

    CPhysicCollisionSystem();
    ~CPhysicCollisionSystem() override;
    CPhysicCollisionSystem(const CPhysicCollisionSystem&) = delete;
    CPhysicCollisionSystem& operator=(const CPhysicCollisionSystem&) = delete;

    int32_t QueryInterface(uint32_t interfaceId, void** out) override;
    // SystemStartMessage registers with the actor manager; ActorUpdateMessage runs the frame step.
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    int32_t Register(IRVClient*, int32_t) override { return 1; }
    int32_t Unregister(IRVClient*) override { return 0; }
    uintptr_t Broadcast(IRVUnknown*, uint32_t, uintptr_t, uintptr_t) override { return 0; }

    void Add(CPhysicCollDElement* element) override;
    void Remove(CPhysicCollDElement* element) override;
    void SetElementFlag(CPhysicCollDElement* element, int32_t flag) override;
    int32_t QueryGround(GroundContact& out, const float point[2]) override;

    // The frame step: every body in registration order, unless the game clock stands still.
    void Step();
    const GroundQuadTreeSet& GetGround() const { return ground_; }

private:
    friend class CPhysicCollDElement;

    // Where one sweep of a body ends.
    struct SweepResult {
        Vector3 position;
        Vector3 slide;
        float time;
        float ceiling;
    };

    void Start();
    void Detach(CPhysicCollDElement* element);
    CListControl& ListFor(const CPhysicCollDElement& element);
    void StepBody(CPhysicCollDElement& element);
    // The body's move from the obstacle it stands on (its carry) plus the probe.
    Vector3 Carry(CPhysicCollDElement& element, BodyState& state);
    int32_t SweepBody(CPhysicCollDElement& element, const Vector3& start, const Vector3& move, float entry,
                      SweepResult& result);

    CListControl bodies_;
    CListControl obstacles_;
    GroundQuadTreeSet ground_;
    CActorManagerClientInfo clientInfo_;
    IRVTimer* clock_ = nullptr;
    ServerRegistration<IRVActorManager> actorManager_;
};
