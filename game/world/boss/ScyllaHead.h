#pragma once

#include "core/component/ServerRegistration.h"
#include "devices/sound/SoundInstance.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/actor/ActorManagerClientInfo.h"
#include "game/world/boss/ScyllaHeadRecord.h"
#include "graphics/PhaseRamp.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

class CCharacter;
class CCharacterVisual;
class IRVProjectileSystem;
class IRVScopeManager;
class ITransformation;
class IVisual;

// The boss (class id 10702): rides its track, turns its head toward the target, fires at it through the
// projectile system, takes hits, heals and wakes by signals, and when its hits run out dies in three stages,
// signals its list and triggers its death client. Hits are ignored once it is dying, and a hit that leaves
// no hits kills it, so it stays killable whatever heals and checkpoint restores did to its count.
class CScyllaHead final : public CAbsActor {
public:
    enum State : int32_t { Dormant, Watching, Attacking, Dying, Collapsing, Dead, Hurt };

    // Animations of the head's character.
    static constexpr int32_t kIdleAnimation = 0;
    static constexpr int32_t kAttackAnimation = 1;
    static constexpr int32_t kCollapseAnimation = 2;
    static constexpr int32_t kDeadAnimation = 3;
    static constexpr int32_t kHurtAnimation = 4;
    static constexpr int32_t kDyingAnimation = 6;
    // Parts of the head's character: where shots leave and where the hurt effect shows.
    static constexpr int32_t kMuzzlePart = 13;
    static constexpr int32_t kHurtEffectPart = 14;
    // Sound slots.
    static constexpr size_t kAlertSound = 0;
    static constexpr size_t kFirstShotSound = 1;
    static constexpr size_t kCollapseSound = 4;
    static constexpr size_t kHurtSound = 5;

    // Null with the reason when the record, its character or its signal list does not fit the image.
    static CScyllaHead* Build(const ResourceConstruction& construction, std::string& error);
    CScyllaHead(ByteView record, uint32_t key, CCharacter* character,
                std::span<const uint32_t> signalReferences);
    ~CScyllaHead() override;

    // Resolves the references, registers with the actor manager (when free) and the scope manager.
    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    ActorKind GetKind() override { return ActorKind::ScyllaHead; }
    ObjectTransform* GetTransform() override { return &transform_; }

    State GetState() const { return state_; }
    int32_t GetHitsRemaining() const { return hitsRemaining_; }
    float GetShotInterval() const { return shotInterval_; }
    float GetSpeedFactor() const { return speedFactor_; }
    float GetTrackPhase() const { return trackRamp_.GetPhase(); }
    float GetYawOffset() const { return yawOffset_; }
    float GetPitchOffset() const { return pitchOffset_; }
    bool IsWoken() const { return woken_; }

private:
    void Wake();
    // Back to the start of the track, dormant; the hits remaining stay.
    void Reset();
    void SetState(State state);
    void PlayAnimation(int32_t animation);
    void PlaySound(size_t slot);
    void Signal(uint32_t value);
    void Update(float dt);
    void StepState(float frame, float horizontalDistance);
    void Fire(float horizontalDistance);
    void Aim(float frame);
    // Sends SignalMessage (value) to one list entry.
    void SignalEntry(size_t index, uint32_t value);
    bool IsCloseRange(float horizontalDistance) const;
    bool IsDying() const { return state_ == Dying || state_ == Collapsing || state_ == Dead; }
    // The track at the track ramp's phase.
    void FollowTrack();

    struct SoundSlot {
        uint32_t reference = 0;
        CSoundInstance instance;
    };

    uint32_t key_;
    int32_t hitCount_;
    CCharacter* character_;
    uint32_t trackReference_;
    uint32_t projectileReference_;
    uint32_t targetReference_;
    int32_t aimMode_;
    float releasePhase_;
    float projectileSpeed_;
    float aimHeight_;
    float range_;
    float trackDuration_;
    std::span<const uint32_t> signalReferences_;
    uint32_t deathClientReference_;
    std::array<SoundSlot, scylla_head_record::kSoundSlotCount> sounds_;
    float speedDivisors_[3];
    int32_t closeRangeFlag_;
    float shotIntervals_[3];
    int32_t killedFlag_;
    uint32_t hurtEffectReference_;
    CPhaseRamp animationRamp_;
    CPhaseRamp trackRamp_;
    CActorManagerClientInfo clientInfo_;

    ITransformation* track_ = nullptr;
    CCharacterVisual* projectile_ = nullptr;
    IRVActor* target_ = nullptr;
    std::span<IRVClient*> signalTargets_;
    IRVClient* deathClient_ = nullptr;
    IVisual* hurtEffect_ = nullptr;
    IRVProjectileSystem* projectileSystem_ = nullptr;
    IRVScopeProxy* resolver_ = nullptr;
    ServerRegistration<IRVScopeManager> scopeManager_;

    bool woken_ = false;
    bool deactivated_ = false;
    int32_t hitsRemaining_ = 0;
    float shotInterval_ = 0.0f;
    float speedFactor_ = 1.0f;
    float speedDivisor_ = 0.0f;
    State state_ = Dormant;
    float timeInState_ = 0.0f;
    bool shotReleased_ = false;
    float yawOffset_ = 0.0f;
    float pitchOffset_ = 0.0f;
    ObjectTransform transform_{};
    ObjectTransform effectTransform_{};
};
