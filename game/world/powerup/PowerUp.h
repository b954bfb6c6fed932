#pragma once

#include "devices/sound/SoundInstance.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/actor/ActorManagerClientInfo.h"
#include "game/world/collision/CharacterCollD.h"
#include "game/world/collision/LogicCollDescInfo.h"
#include "game/world/stateactor/CarriedPickUp.h"
#include "graphics/PhaseRamp.h"

#include <cstdint>
#include <string>

class CCharacter;
class ITransformation;
class IRVActorManager;

// A pick-up (class id 10301): it idles until an actor touches it, gives that actor its score, lives and
// health, plays its collect clip and is gone for good (its id is killed), optionally taking a checkpoint. A
// state actor may carry it hidden and make it appear at itself.
class CPowerUp final : public CAbsActor, public ICarriedPickUp {
public:
    enum State : int32_t { Idle = 0, Collected = 1, Gone = 2, Hidden = 3, Appearing = 4 };

    static constexpr float kIdleLoopSeconds = 2.0f;
    static constexpr int32_t kIdleClip = 0;
    static constexpr int32_t kCollectClip = 1;
    static constexpr int32_t kAppearClip = 2;

    // Null with the reason when the record or its character does not fit the image.
    static CPowerUp* Build(const ResourceConstruction& construction, std::string& error);

    CPowerUp(ByteView record, uint32_t key, CCharacter* character);
    // A power-up destroyed while its collect clip plays is killed all the same.
    ~CPowerUp() override;

    // Registers (which may wake it at once), then takes the collect sound.
    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    ActorKind GetKind() override { return ActorKind::PowerUp; }
    // Part 0 of its character, or its own placement without a character.
    ObjectTransform* GetTransform() override;

    void Hide() override;
    void SetActivityWindow(float start, float end) override;

    State GetState() const { return state_; }
    const ICollD& GetDescriptor() const { return collision_; }
    const CSoundInstance& GetCollectSound() const { return collectSound_; }

private:
    void Wake();
    void SetState(State state);
    void Update(float dt);
    void Collect(IRVActor* collector);
    void AppearAt(IRVActor* carrier);
    void Pose();
    void SetClip(int32_t clip, float duration);
    // Selects the clip and gives its length (0 without a character).
    float ClipLength(int32_t clip);
    Vector3 TrackPosition(float phase) const;
    IRVActorManager* ActorManager() const;

    uint32_t key_;
    CCharacter* character_;
    uint32_t trackReference_;
    int16_t score_;
    int16_t lives_;
    int16_t health_;
    bool checkpoint_;
    State state_;
    float appearDuration_;
    bool appearByDisplacement_;
    uint32_t livesSoundReference_;
    uint32_t healthSoundReference_;
    uint32_t checkpointSoundReference_;
    CPhaseRamp ramp_;
    float rampLength_ = 0.0f;
    ObjectTransform transform_{};
    CSoundInstance collectSound_;
    CActorManagerClientInfo clientInfo_;
    CLogicCollDescInfo logicNode_;
    CCharacterCollD collision_;
    IRVScopeProxy* scope_ = nullptr;
    ITransformation* track_ = nullptr;
    IRVActor* collector_ = nullptr;
    Vector3 appearStart_{};
    Vector3 appearEnd_{};
    float appearElapsed_ = 0.0f;
    bool woken_ = false;
    bool characterLinked_ = false;
    IRVActorManager* actors_ = nullptr;
};
