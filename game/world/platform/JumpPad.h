#pragma once

#include "devices/sound/SoundInstance.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/actor/ActorManagerClientInfo.h"
#include "game/world/collision/BoxCollD.h"
#include "game/world/collision/LogicCollDescInfo.h"
#include "game/world/physics/PhysicCollDElement.h"
#include "graphics/PhaseRamp.h"

#include <cstdint>
#include <string>

class CCharacter;
class IRVLogicCollisionSystem;
class IRVPhysicCollisionSystem;

// An animated pad: a solid obstacle and a trigger box. A touch charges it; a touch while it is charged
// throws the toucher straight up (class id 10412). Part 0 of each part set carries the solid box, part 1
// the trigger box.
class CJumpPad final : public CAbsActor {
public:
    enum State : int32_t { Idle = 0, Charging = 1, Charged = 2, Launching = 3 };

    // Null with the reason when the record or its character does not fit the image.
    static CJumpPad* Build(const ResourceConstruction& construction, std::string& error);

    CJumpPad(ByteView record, uint32_t key, CCharacter* character);

    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    ActorKind GetKind() override { return ActorKind::JumpPad; }
    ObjectTransform* GetTransform() override { return &pose_; }

    State GetState() const { return state_; }
    const ICollD& GetSolidBox() const { return solidBox_; }
    const ICollD& GetTriggerBox() const { return triggerBox_; }

private:
    struct Sound {
        uint32_t reference = 0;
        CSoundInstance instance;
        bool bound = false;
    };

    void SetState(State state);
    void StepState();
    void Touch(IRVClient* toucher);
    void Enter();
    void Leave();
    static void Play(Sound& sound);

    uint32_t key_;
    uint32_t poseReference_;
    CCharacter* character_;
    ObjectTransform pose_{};
    CPhysicCollDElement solidNode_;
    CBoxCollD solidBox_;
    CLogicCollDescInfo triggerNode_;
    CBoxCollD triggerBox_;
    CActorManagerClientInfo clientInfo_;
    CPhaseRamp cycle_;
    bool touched_ = false;
    State state_ = Idle;
    float launchSpeed_;
    Sound chargeSound_;
    Sound launchSound_;
    IRVPhysicCollisionSystem* physics_ = nullptr;
    IRVLogicCollisionSystem* triggers_ = nullptr;
};
