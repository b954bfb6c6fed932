#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"
#include "foundation/math/BoundingBox.h"
#include "foundation/math/ObjectTransform.h"
#include "game/world/actor/ActorManagerClientInfo.h"
#include "game/world/collision/AxisBoxCollD.h"
#include "game/world/collision/BoxCollD.h"
#include "game/world/collision/LogicCollDescInfo.h"
#include "game/world/collision/MovingBoxCollD.h"
#include "game/world/physics/PhysicCollDElement.h"
#include "game/world/trigger/MessageLink.h"
#include "graphics/PhaseRamp.h"

#include <cstdint>
#include <string>

class IRVTimer;
class ITransformation;

// A box that rides a looping path and reacts to what touches it (class id 10270): one message when
// something enters, one every frame while something is inside, one when it becomes empty; optionally it
// pushes and damages what touches it and is solid for the physics. Its nodes leave the actor manager and
// both collision systems when it is destroyed.
class CActorTrigger final : public CAbsClient, public CResourceObject {
public:
    static CActorTrigger* Build(const ResourceConstruction& construction, std::string& error);

    CActorTrigger(ByteView record, uint32_t key);

    // Places the trigger at its path's start, resolves the links, joins the collision systems and the actor
    // manager.
    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    const ObjectTransform& GetPlacement() const { return placement_; }
    // The descriptor the logic collision system tests, and the one the physics moves bodies against.
    const ICollD& GetLogicDescriptor() const { return axisBox_; }
    const ICollD& GetSolidDescriptor() const { return movingBox_; }

private:
    void Touch(IRVClient* toucher);
    void PostUpdate();
    void PlaceOnPath();

    uint32_t key_;
    uint32_t pathReference_;
    BoundingBox box_;
    MessageLink enterLink_;
    MessageLink emptyLink_;
    MessageLink stayLink_;
    uint32_t category_;
    uint32_t collideMask_;
    bool solid_;
    bool axisAligned_;
    int32_t pushDamage_;
    CPhaseRamp ramp_;
    float duration_;
    ITransformation* path_ = nullptr;
    ObjectTransform placement_{};
    bool touched_ = false;
    bool touchedBefore_ = false;
    BoundingBox cube_{};
    IRVTimer* clock_ = nullptr;
    CActorManagerClientInfo clientInfo_;
    CLogicCollDescInfo logicNode_;
    CPhysicCollDElement physicsNode_;
    CBoxCollD orientedBox_;
    CAxisBoxCollD axisBox_;
    CMovingBoxCollD movingBox_;
};
