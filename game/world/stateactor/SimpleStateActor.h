#pragma once

#include "devices/sound/SoundSequence.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/actor/ActorManagerClientInfo.h"
#include "game/world/collision/CharacterCollD.h"
#include "game/world/collision/LogicCollDescInfo.h"
#include "game/world/collision/MovingBoxCollD.h"
#include "game/world/physics/PhysicCollDElement.h"
#include "game/world/stateactor/EntryNesting.h"
#include "graphics/PhaseRamp.h"

#include <cstdint>
#include <span>
#include <string>

class CCharacter;
class IRVActorManager;
class IRVLogicCollisionSystem;
class IRVPhysicCollisionSystem;
class IRVTimer;
class ITransformation;
struct ContactRecord;
struct DamageRecord;

// The lighter data-driven actor (class id 10300): an animated character on an optional path, run by a state
// machine whose states are records inside its own (animation, path duration, loop counts, time-out, touch
// damage, flags, sound cues, transitions and enter messages). It sets itself up when it wakes.
class CSimpleStateActor final : public CAbsActor {
public:
    struct Transition {
        uint32_t event;
        int32_t target;
        uint32_t param;
    };
    struct EnterMessage {
        uint32_t clientReference;
        uint32_t message;
        uint32_t p1;
        uint32_t p2;
        IRVClient* client;
    };
    struct State {
        int32_t animationIndex;
        int32_t pathLoopCount;
        float pathDuration;
        int32_t animationLoopCount;
        float animationDuration;
        float timeout;
        int32_t touchDamage;
        float pushStrength;
        uint32_t flags;
        CSoundSequence* sounds;
        std::span<const Transition> transitions;
        std::span<EnterMessage> enterMessages;
    };

    // Null with the reason when the record, its character or one of its state tables does not fit.
    static CSimpleStateActor* Build(const ResourceConstruction& construction, std::string& error);

    CSimpleStateActor(ByteView record, uint32_t key, CCharacter* character, CCharacter* deathCharacter,
                      std::span<State> states);
    ~CSimpleStateActor() override;

    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    ActorKind GetKind() override { return ActorKind::SimpleStateActor; }
    ObjectTransform* GetTransform() override { return &transform_; }

    // -2 restarts (full health, both ramps at 0, state 0); stops the current state's cues when the new state
    // asks for it; the index becomes current. false (nothing changes) for an index that names no state.
    bool SetState(int32_t index);
    // Runs the entry of the current state, following died transitions while health is 0 or less.
    void EnterState();
    // Takes the first transition for the event and enters its target.
    void RaiseEvent(uint32_t event, uint32_t param);
    void ApplyAnimation(int32_t index);

    int32_t GetCurrentState() const { return current_; }
    int32_t GetPreviousState() const { return previous_; }
    int32_t GetHealth() const { return health_; }
    uint32_t GetEventMask() const { return eventMask_; }
    uint32_t GetCheckpointWord() const { return checkpointWord_; }
    const CPhaseRamp& GetAnimationRamp() const { return animation_; }
    const CPhaseRamp& GetPathRamp() const { return pathRamp_; }
    const ICollD& GetCharacterCollider() const { return collider_; }
    const ICollD& GetMovingBox() const { return movingBox_; }

private:
    const State* CurrentState() const;
    const Transition* FindTransition(uint32_t event, uint32_t param) const;
    // Takes the transition without entering the new state; notify hears StateNoticeMessage when the new
    // state asks for it. false when nothing changes.
    bool Switch(int32_t target, IRVClient* notify);
    void Take(const Transition* transition, IRVClient* notify = nullptr);
    void Restart();
    void FinishEntry(const State& state);
    void Wake();
    void Update();
    void Damage(const DamageRecord& hit);
    void Contact(IRVUnknown* sender, const ContactRecord& contact);
    void Restore(const uint8_t* saved);
    void Activate();
    void Deactivate();
    void PlacePathAt(float phase);

    uint32_t key_;
    int32_t storedHealth_;
    float animationStart_;
    float pathStart_;
    uint32_t pathReference_;
    int32_t killOnUnload_;
    int32_t holdAtWrap_;
    int32_t damageKind_;
    int32_t checkpointFlag_;
    uint32_t checkpointWord_;
    int32_t inactive_;
    ByteView record_;

    CCharacter* character_;
    CCharacter* deathCharacter_;
    std::span<State> states_;
    CSoundSequence sounds_;
    ITransformation* path_ = nullptr;
    IRVScopeProxy* resolver_ = nullptr;
    IRVTimer* clock_ = nullptr;

    bool woken_ = false;
    int32_t current_ = 0;
    int32_t previous_;
    uint32_t eventMask_ = 0;
    int32_t health_;
    int32_t maxHealth_ = 0;
    int32_t pathLoops_ = 0;
    int32_t animationLoops_ = 0;
    uint32_t lastSerial_ = 0;
    float stateTime_ = 0.0f;
    CPhaseRamp pathRamp_;
    CPhaseRamp animation_;
    ObjectTransform transform_{};
    Vector3 previousPosition_{};

    CActorManagerClientInfo clientInfo_;
    CCharacterCollD collider_;
    CMovingBoxCollD movingBox_;
    CLogicCollDescInfo logicNode_;
    CPhysicCollDElement movingBoxElement_;
    IRVActorManager* actors_ = nullptr;
    IRVLogicCollisionSystem* logic_ = nullptr;
    IRVPhysicCollisionSystem* physics_ = nullptr;
    EntryNesting nesting_;
};

// The pitch jitter generator all simple state actors share: back to its start-up seed.
void ResetSimpleStateJitter();
