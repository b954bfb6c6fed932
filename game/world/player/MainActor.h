#pragma once

#include "core/component/ServerRegistration.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/actor/ActorManagerClientInfo.h"
#include "game/world/collision/AxisBoxCollD.h"
#include "game/world/collision/CharacterCollD.h"
#include "game/world/collision/GroundSurface.h"
#include "game/world/collision/LogicCollDescInfo.h"
#include "game/world/physics/BodyState.h"
#include "game/world/physics/PhysicCollDElement.h"
#include "game/world/player/HeadingController.h"
#include "game/world/player/PadInputState.h"
#include "graphics/PhaseRamp.h"

#include <array>
#include <cstdint>
#include <string>

class CCharacter;
class CCharacterVisual;
class CEventSequence;
class IMainBehaviour;
class IRVActorManager;
class IRVLogicCollisionSystem;
class IRVPhysicCollisionSystem;
class IRVScopeManager;
class IRVScorePanel;
class IRVSFXManager;
class ISceneControl;
class ITransformation;
class IVisual;

class CMainActor;

// Restarts the blink draws (one random state for every player).
void ResetMainActorRandom();

// The player's body descriptor: an animated axis box over the position, the previous position and the body
// extent, answering the owner's body state.
class CMainActorCollD final : public CAnimatedAxisBoxCollD {
public:
    CMainActorCollD(const Vector3* position, const Vector3* previousPosition, const BoundingBox* extent,
                    BodyState* state)
        : CAnimatedAxisBoxCollD(position, previousPosition, extent), state_(state) {}

    int32_t IsBody() const override { return 1; }
    BodyState* GetBodyState() const override { return state_; }

private:
    BodyState* state_;
};

// The character the player steers on foot (class id 10000). Its current behaviour moves it; the actor runs
// the behaviour, applies slopes, surface damage and ceilings, takes damage with two seconds of protection,
// dies, reports score, health and lives to the score panel, and takes part in checkpoints (28 bytes).
// Positions are world units with z up; speeds are units per tick (300 a second); angles are turns.
class CMainActor final : public CAbsActor {
public:
    // Protection after a hit, in ticks.
    static constexpr int32_t kProtectionTicks = 600;
    // Hits of this amount or more pass protection and guard.
    static constexpr int32_t kUnstoppableDamage = 100;
    static constexpr float kDeathSeconds = 3.0f;
    static constexpr float kBodyHeight = 300.0f;
    static constexpr float kHitEffectHeight = 150.0f;
    // While protected the player is hidden whenever this bit of the protection timer is set.
    static constexpr int32_t kBlinkBit = 0x20;
    static constexpr float kSteepNormalZ = 0.75f;
    static constexpr float kSlideRate = 750.0f;
    static constexpr float kCeilingClearance = 2.0f;
    static constexpr float kShadowFalloff = 0.0045f;
    static constexpr uint32_t kAttackCategory = 0x2000;
    static constexpr uint32_t kBlinkChanceScale = 42949672;

    // Null with the reason when the record or one of its characters does not fit the image.
    static CMainActor* Build(const ResourceConstruction& construction, std::string& error);

    CMainActor(ByteView record, uint32_t key, CCharacter* character, CCharacter* shadow,
               IRVControllerEngine* controller);
    ~CMainActor() override;
    CMainActor(const CMainActor&) = delete;
    CMainActor& operator=(const CMainActor&) = delete;

    // Resolves the references, joins the collision systems, the scope manager and the actor manager, resets.
    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    ActorKind GetKind() override { return ActorKind::MainActor; }
    ObjectTransform* GetTransform() override { return &transform_; }
    // The velocity as copied at the end of the last update.
    ByteView GetDataBlock() override;
    ICharacter* GetCharacter() override { return currentCharacter_; }

    // While the death behaviour is current nothing is switched: the first ask starts the death timer.
    void SetBehaviour(IMainBehaviour* next);
    IMainBehaviour* GetBehaviour() const { return behaviour_; }
    // Plays clip of character (the main character when null) from phase 0 (restart) or the current phase,
    // over duration seconds; -1 takes the clip's own length (its travel for a distance clip).
    void PlayAnimation(int32_t clip, int32_t restart, float duration, ICharacter* character);
    // The previous sequence is stopped; the new one (null allowed) is rewound to the animation phase.
    void SetEventSequence(CEventSequence* sequence);
    // 1 when the position's height equals the ground height exactly.
    int32_t IsOnGround() const { return position_.z == body_.groundZ ? 1 : 0; }
    // Puts the player at the start transformation in its start behaviour.
    void Reset();

    PadInputState* GetPadInput() { return &pad_; }
    CHeadingController& GetHeading() { return heading_; }
    BodyState& GetBodyState() { return body_; }
    Vector3& GetPosition() { return position_; }
    Vector3& GetPreviousPosition() { return previousPosition_; }
    Vector3& GetVelocity() { return velocity_; }
    float GetCurrentSpeed() const { return currentSpeed_; }
    void SetCurrentSpeed(float speed) { currentSpeed_ = speed; }
    // Units per tick.
    float GetMaxGroundSpeed() const { return maxGroundSpeed_; }
    float GetFastGaitThreshold() const { return fastGaitThreshold_; }
    CPhaseRamp& GetAnimationRamp() { return animationRamp_; }
    float GetAnimationPhase() const { return animationPhase_; }
    void SetGuard(int32_t guard) { guard_ = guard; }
    CCharacter* GetMainCharacter() const { return character_; }
    CEventSequence* GetEventSequence() const { return eventSequence_; }
    int32_t GetProtection() const { return protection_; }
    float GetDeathTimer() const { return deathTimer_; }
    float GetFreezeTimer() const { return freezeTimer_; }
    uint32_t GetId() const { return key_; }
    uint32_t GetHitSerial() const { return hitSerial_; }
    ICollD& GetBodyDescriptor() { return bodyDescriptor_; }
    CCharacterCollD& GetBoneDescriptor() { return boneDescriptor_; }

private:
    struct Hit {
        int32_t amount;
        ICharacter* fatalCharacter;
        CEventSequence* fatalSequence;
        uint32_t pierce;
        const Vector3* push;
    };

    bool IsAlive() const;
    int32_t TakeHit(const Hit& hit);
    uintptr_t TakeDamageRecord(uintptr_t p1);
    void DealContactDamage(IRVUnknown* sender, uintptr_t p1);
    void Update(float seconds, int32_t ticks, uintptr_t p1, uintptr_t p2);
    void UpdateDeathTimer(float seconds);
    void Blink(float seconds);
    void SlideOnSlope(float seconds);
    void PostUpdate();
    void Draw();
    int32_t SaveState(uintptr_t p1) const;
    void RestoreState(uintptr_t p1);
    void RebindBones();
    void FadeMusic(int32_t out);
    const GroundSurface& Surface() const;

    uint32_t key_;
    // Stored fields.
    uint32_t startTransformationReference_;
    float fastGaitThreshold_;
    float maxGroundSpeed_;
    int32_t vibrationCounter_;
    int32_t contactDamage_;
    float startDelay_;
    uint32_t deathBehaviourReference_;
    uint32_t hurtBehaviourReference_;
    uint32_t startBehaviourReference_;
    uint32_t blinkVisualReference_;
    float blinkDuration_;
    uint32_t blinkThreshold_;
    float shadowScale_;
    float bodyWidth_;
    uint32_t scorePanelReference_;
    uint32_t sceneControllerReference_;
    std::array<uint32_t, 2> hitEffectReferences_{};
    uint32_t extraLifeReference_;
    float restoreHeight_;

    // Collaborators, resolved in Link.
    ITransformation* startTransformation_ = nullptr;
    IMainBehaviour* deathBehaviour_ = nullptr;
    IMainBehaviour* hurtBehaviour_ = nullptr;
    IMainBehaviour* startBehaviour_ = nullptr;
    CCharacterVisual* blinkVisual_ = nullptr;
    IRVScorePanel* scorePanel_ = nullptr;
    ISceneControl* sceneControl_ = nullptr;
    IRVClient* sceneClient_ = nullptr;
    std::array<IVisual*, 2> hitEffects_{};
    IRVClient* extraLife_ = nullptr;
    IRVActorManager* actors_ = nullptr;
    IRVPhysicCollisionSystem* physics_ = nullptr;
    IRVLogicCollisionSystem* logic_ = nullptr;
    IRVSFXManager* sounds_ = nullptr;
    ServerRegistration<IRVScopeManager> scopes_;

    // Working state.
    Vector3 dataBlock_{};
    ObjectTransform transform_{};
    Vector3 position_{};
    Vector3 previousPosition_{};
    Vector3 velocity_{};
    float currentSpeed_ = 0.0f;
    float freezeTimer_ = 0.0f;
    CEventSequence* eventSequence_ = nullptr;
    float animationPhase_ = 0.0f;
    IMainBehaviour* behaviour_ = nullptr;
    CCharacter* character_;
    CCharacter* shadow_;
    ICharacter* currentCharacter_;
    PadInputState pad_;
    CPhaseRamp animationRamp_;
    CPhaseRamp blinkRamp_;
    uint32_t hitSerial_ = 0;
    GroundSurface defaultSurface_{};
    BodyState body_;
    int32_t protection_ = 0;
    CHeadingController heading_;
    int32_t guard_ = 0;
    BoundingBox bodyExtent_{};
    CMainActorCollD bodyDescriptor_;
    CActorManagerClientInfo clientInfo_;
    CCharacterCollD boneDescriptor_;
    CLogicCollDescInfo logicNode_;
    CPhysicCollDElement physicNode_;
    float deathTimer_ = 0.0f;
    bool deathTimerArmed_ = false;
};
