#pragma once

#include "foundation/math/BoundingBox.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/actor/ActorManagerClientInfo.h"
#include "game/world/collision/AxisBoxCollD.h"
#include "game/world/collision/BoxCollD.h"
#include "game/world/collision/GroundSurface.h"
#include "game/world/collision/LogicCollDescInfo.h"
#include "game/world/physics/PhysicCollDElement.h"
#include "game/world/stateactor/EntryNesting.h"
#include "graphics/PhaseRamp.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

class CEventSequence;
class CSoundInstance;
class IAnimatedBool;
class IRVActorManager;
class IRVLogicCollisionSystem;
class IRVPhysicCollisionSystem;
class ITransformation;
class IVisual;
class IVisualInstance;
struct ContactRecord;

// A scripted scenery object (class id 10410): a visual moved along a placement transformation, switching
// between states that set up its two ramps, a physic body that can be stood on, a logic shape that deals
// contact damage, sound cues, event sequences and enter messages. States change on signals, contacts, ramp
// wraps and time-outs; a state can redirect to another at its limit-th visit.
class CStateVisual final : public CAbsActor {
public:
    struct Cue {
        uint32_t sampleReference;
        float triggerPhase;
        bool played;
        CSoundInstance* sound;
    };
    struct EnterMessage {
        uint32_t clientReference;
        uint32_t message;
        uint32_t p1;
        IRVClient* client;
    };
    struct Signal {
        uint32_t value;
        int32_t target;
    };
    struct State {
        int32_t visualRuns;
        int32_t placementRuns;
        float visualPhase;
        float placementPhase;
        float visualDuration;
        float placementDuration;
        int32_t body;
        int32_t contactDamage;
        std::array<Signal, 5> signals;
        int32_t contactTarget;
        int32_t visualWrapTarget;
        int32_t placementWrapTarget;
        float timeout;
        std::array<float, 3> difficultyTimeouts;
        int32_t timeoutTarget;
        uint32_t visualReference;
        IVisual* visual;
        IVisualInstance* instance;
        std::span<EnterMessage> enterMessages;
        std::array<uint32_t, 2> sequenceReferences;
        std::array<CEventSequence*, 2> sequences;
        std::array<Cue, 3> cues;
        int32_t visits;
        std::array<int32_t, 3> visitLimits;
        int32_t visitLimit;
        int32_t redirect;
    };

    // Null with the reason when the record, its surface or one of its state tables does not fit.
    static CStateVisual* Build(const ResourceConstruction& construction, std::string& error);

    CStateVisual(ByteView record, uint32_t key, std::span<State> states, const GroundSurface& surface);
    ~CStateVisual() override;

    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    ActorKind GetKind() override { return ActorKind::StateVisual; }
    ObjectTransform* GetTransform() override { return &placement_; }

    // Enters the state (or the state it redirects to); an index that names no state changes nothing.
    void EnterState(int32_t index);
    void AddBody();
    void RemoveBody();

    int32_t GetCurrentState() const { return current_; }
    bool IsBodyRegistered() const { return bodyRegistered_; }
    const CPhaseRamp& GetVisualRamp() const { return visualRamp_; }
    const CPhaseRamp& GetPlacementRamp() const { return placementRamp_; }
    const ICollD& GetLogicShape() const { return logicCube_; }
    const ICollD* GetBody() const { return element_.descriptor; }
    std::span<const State> GetStates() const { return states_; }

private:
    State* CurrentState();
    // The entry of a state that exists.
    void Enter(int32_t index);
    void Update(float dt);
    void Draw();
    void Contact(IRVUnknown* sender, const ContactRecord& contact);
    void Signalled(uint32_t value);
    void Place(float phase);
    bool HasLogicShape() const { return category_ != 0 || mask_ != 0; }

    uint32_t key_;
    uint32_t placementReference_;
    uint32_t visibilityReference_;
    int32_t bodyKind_;
    BoundingBox extent_{};
    uint32_t category_;
    uint32_t mask_;
    std::span<State> states_;
    GroundSurface surface_;

    ITransformation* path_ = nullptr;
    IAnimatedBool* visibility_ = nullptr;
    CPhaseRamp visualRamp_;
    CPhaseRamp placementRamp_;
    ObjectTransform placement_{};
    ObjectTransform previous_{};
    int32_t current_ = 0;
    bool bodyRegistered_ = false;
    float stateTimer_ = 0.0f;
    bool visualBackwards_ = false;
    bool placementBackwards_ = false;
    BoundingBox cubeExtent_{};

    CActorManagerClientInfo clientInfo_;
    CPhysicCollDElement element_;
    CAnimatedBoxCollD box_;
    CAnimatedAxisBoxCollD axisBox_;
    CLogicCollDescInfo logicNode_;
    CAxisBoxCollD logicCube_;
    CBoxCollD logicBox_;
    IRVActorManager* actors_ = nullptr;
    IRVLogicCollisionSystem* logic_ = nullptr;
    IRVPhysicCollisionSystem* physics_ = nullptr;
    EntryNesting nesting_;
};
