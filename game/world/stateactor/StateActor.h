#pragma once

#include "devices/sound/SoundInstance.h"
#include "foundation/math/BoundingBox.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/actor/ActorManagerClientInfo.h"
#include "game/world/behaviour/BehaviorActor.h"
#include "game/world/collision/AxisBoxCollD.h"
#include "game/world/collision/CharacterCollD.h"
#include "game/world/collision/LogicCollDescInfo.h"
#include "game/world/collision/MovingBoxCollD.h"
#include "game/world/physics/PhysicCollDElement.h"
#include "game/world/stateactor/EntryNesting.h"
#include "graphics/PhaseRamp.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

class CCharacter;
class CEventSequence;
class ICarriedPickUp;
class IRVActorManager;
class IRVLogicCollisionSystem;
class IRVPhysicCollisionSystem;
class IRVStateActorBehavior;
class ITransformation;
class IVisual;
struct ContactRecord;
struct DamageRecord;

// The data-driven enemy and prop actor (class id 10302): a state machine whose states are behaviours built
// from the same level data. Events (trigger, signal, contact, damage, death, animation end, time-out, spawn)
// enter the current behaviour's transitions. It owns an animated character whose part boxes are its logic
// shape, an optional physic body (the first part box or an axis box), an event sequence, an armour sound,
// hit and death effects, per-difficulty health, an aimed character part and carried pick-ups.
class CStateActor final : public CAbsActor, public IBehaviorActor {
public:
    // Null with the reason when the record or one of its embedded objects does not fit the image.
    static CStateActor* Build(const ResourceConstruction& construction, std::string& error);

    CStateActor(ByteView record, uint32_t key, CCharacter* mainCharacter, CCharacter* deathCharacter,
                CCharacter* extraCharacter, CEventSequence* eventSequence);
    ~CStateActor() override;

    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    ActorKind GetKind() override { return ActorKind::StateActor; }
    ObjectTransform* GetTransform() override { return &transform_; }

    // IBehaviorActor: what the behaviours read and drive.
    IRVActor* GetActor() override { return this; }
    uint32_t GetEventMask() override { return eventMask_; }
    ICharacter* GetMainCharacter() override;
    CPhaseRamp* GetAnimationRamp() override { return &animation_; }
    CPhaseRamp* GetPlacementRamp() override { return &placementRamp_; }
    // Enters the current behaviour's transition for the event; 1 when one was taken, 0 when none.
    int32_t RaiseEvent(uint32_t event, uint32_t param) override;
    // Records the actor's id as killed with the actor manager.
    void KillSelf() override;
    // State word B: the extra character is drawn while it is nonzero; state word C: the pierce flag of the
    // touch records the actor deals.
    void SetStateWords(int32_t collisionMode, uint32_t wordB, uint32_t wordC) override;

    // Leaves the current behaviour and begins the given one.
    void SetBehaviour(IRVStateActorBehavior* behaviour);
    // Applies the behaviour just begun and follows its died transitions while health is 0 or less.
    void SettleState();
    // Selects the main character's animation; a negative index leaves the actor without logic shape.
    void ApplyAnimation(int32_t index);

    IRVStateActorBehavior* GetBehaviour() const { return current_; }
    int32_t GetHealth() const { return health_; }
    int32_t GetMaxHealth() const { return maxHealth_; }
    bool IsWoken() const { return woken_; }
    bool IsInactive() const { return inactive_ != 0; }
    float GetStateTime() const { return stateTime_; }
    float GetAimYaw() const { return aimYaw_; }
    float GetAimPitch() const { return aimPitch_; }
    const ICollD& GetCharacterCollider() const { return collider_; }
    const ICollD& GetMovingBox() const { return movingBox_; }
    const ICollD& GetAxisBox() const { return axisBox_; }

private:
    struct Carried {
        uint32_t reference = 0;
        IRVClient* client = nullptr;
        ICarriedPickUp* pickUp = nullptr;
    };

    void Wake();
    void Update(uintptr_t p1, uintptr_t p2);
    void PostUpdate(uintptr_t p1, uintptr_t p2);
    void Draw(uintptr_t p1, uintptr_t p2);
    void Damage(IRVUnknown* sender, const DamageRecord& record);
    void Contact(IRVUnknown* sender, const ContactRecord& contact);
    void SpawnAtSender(IRVUnknown* sender);
    void Restore(const uint8_t* saved);
    void Activate();
    void Deactivate();
    void Aim(float dt);
    // The physic body of a state, by its collision mode and the body shape.
    void ChooseBody(IRVStateActorBehavior& behaviour);
    // The end of every state entry that does not lead to a died transition.
    void FinishEntry();
    void ReleaseCarried();
    void SourceMovingBox();
    // The behaviour's client gets the actor's frame message first.
    void PassToClient(uint32_t message, uintptr_t p1, uintptr_t p2);
    void DrawEffects(const std::array<IVisual*, 2>& effects);

    uint32_t key_;
    uint32_t initialBehaviourReference_;
    std::array<int32_t, 3> storedHealth_{};
    float animationStart_;
    float placementStart_;
    uint32_t placementReference_;
    int32_t damageKind_;
    int32_t checkpointFlag_;
    int32_t aimedPart_;
    int32_t bodyShape_;
    float boxWidth_;
    float boxHeight_;
    uint32_t checkpointWord_;
    int32_t inactive_;
    int32_t killOnUnload_;
    uint32_t soundReference_;
    std::array<uint32_t, 2> hitEffectReferences_{};
    std::array<uint32_t, 2> deathEffectReferences_{};

    CCharacter* mainCharacter_;
    CCharacter* deathCharacter_;
    CCharacter* extraCharacter_;
    CEventSequence* eventSequence_;
    ITransformation* placement_ = nullptr;
    IRVStateActorBehavior* current_ = nullptr;
    std::span<Carried> carried_;
    std::array<IVisual*, 2> hitEffects_{};
    std::array<IVisual*, 2> deathEffects_{};
    CSoundInstance sound_;
    bool hasSound_ = false;

    bool woken_ = false;
    float timeStep_ = 0.0f;
    uint32_t eventMask_ = 0;
    int32_t maxHealth_ = 0;
    int32_t health_ = 0;
    uint32_t lastSerial_ = 0;
    float stateTime_ = 0.0f;
    CPhaseRamp animation_;
    CPhaseRamp placementRamp_;
    ObjectTransform transform_{};
    Vector3 previousPosition_{};
    int32_t collisionMode_ = 0;
    uint32_t showExtra_ = 0;
    uint32_t pierce_ = 0;
    float aimYaw_ = 0.0f;
    float aimPitch_ = 0.0f;
    BoundingBox extent_{};
    ObjectTransform effectTransform_{};

    CActorManagerClientInfo clientInfo_;
    CCharacterCollD collider_;
    CMovingBoxCollD movingBox_;
    CAnimatedAxisBoxCollD axisBox_;
    CLogicCollDescInfo logicNode_;
    CPhysicCollDElement movingBoxElement_;
    CPhysicCollDElement axisBoxElement_;
    IRVActorManager* actors_ = nullptr;
    IRVLogicCollisionSystem* logic_ = nullptr;
    IRVPhysicCollisionSystem* physics_ = nullptr;
    EntryNesting nesting_;
};
