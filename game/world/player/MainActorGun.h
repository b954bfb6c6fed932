#pragma once

#include "core/component/ServerRegistration.h"
#include "core/scope/ScopeManager.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/actor/ActorManagerClientInfo.h"
#include "game/world/collision/BoxCollD.h"
#include "game/world/collision/LogicCollDescInfo.h"
#include "graphics/PhaseRamp.h"

#include <cstdint>
#include <string>

class CCharacter;
class CEventSequence;
class IRVActorManager;
class IRVControllerEngine;
class IRVGameStateHandler;
class IRVLogicCollisionSystem;
class IRVPhysicCollisionSystem;
class IRVProjectileSystem;
class ISprite;

// The player's gun (class id 10007): fires at the nearest target in its aim box, or straight ahead, when it
// receives EventFireMessage; three shots a magazine, shown on the screen with a reload cycle. It fires only
// up to a track time of 0.827; later its display shows a sign instead.
class CMainActorGun final : public CAbsActor {
public:
    enum DisplayState : int32_t { Ready = 0, SlidingIn = 1, Reloading = 2, Emptying = 3 };

    static constexpr float kMagazineSize = 3.0f;
    static constexpr float kLatestTrackTime = 0.827f;
    // Reach of the aim box along the bone's -x axis, and of a shot without a target.
    static constexpr float kAimReach = 3000.0f;
    static constexpr float kUntargetedReach = 2000.0f;
    static constexpr uint32_t kAimCategory = 0x4000;
    static constexpr uint32_t kAimCollideMask = 8;
    static constexpr int16_t kSchedulingPriority = 10;
    static constexpr int32_t kIdleClip = 0;
    static constexpr int32_t kFiringClip = 1;

    // Null with the reason when the record or one of its characters does not fit the image.
    static CMainActorGun* Build(const ResourceConstruction& construction, std::string& error);

    CMainActorGun(ByteView record, CCharacter* projectile, CCharacter* shadow);

    // Resolves the model, sprite and firing sequence and joins the servers; a gun without its model stays
    // out of them.
    void Link(const ResourceConstruction& construction) override;
    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;
    ActorKind GetKind() override { return ActorKind::MainActorGun; }
    // Part 0 of the gun model.
    ObjectTransform* GetTransform() override;
    ICharacter* GetCharacter() override { return model_; }

    float GetShotsLeft() const { return shotsLeft_; }
    DisplayState GetDisplayState() const { return displayState_; }
    bool IsFiring() const { return firing_; }
    const ICollD& GetAimBox() const { return aimBox_; }

private:
    void Update(float seconds);
    void Search(const struct ContactRecord& contact);
    void Shoot();
    void Display(float seconds);
    void DrawMagazine(int32_t x, int32_t y, float pips);
    void DrawLateSign(int32_t x, int32_t y);
    float ReloadSeconds() const;
    ObjectTransform* Bone() const;

    uint32_t visualReference_;
    CCharacter* projectile_;
    CCharacter* shadow_;
    int32_t bone_;
    uint32_t spriteReference_;
    float aimHeight_;
    uint32_t collideMask_;
    float shotSpeed_;
    float firingDuration_;
    uint32_t firingSequenceReference_;

    ICharacter* model_ = nullptr;
    ISprite* sprite_ = nullptr;
    CEventSequence* firingSequence_ = nullptr;
    Vector3 bestTarget_{};
    float bestDistance_ = kAimReach;
    BoundingBox aimExtent_{{-kAimReach, -300.0f, -1500.0f}, {0.0f, 300.0f, 1500.0f}};
    CBoxCollD aimBox_;
    CLogicCollDescInfo aimNode_;
    float shotsLeft_ = kMagazineSize;
    bool firing_ = false;
    CActorManagerClientInfo clientInfo_;
    CPhaseRamp firingRamp_;
    DisplayState displayState_ = Ready;
    float displayTimer_ = 0.0f;
    bool sceneActive_ = false;
    ObjectTransform noModel_{};

    IRVActorManager* actors_ = nullptr;
    IRVLogicCollisionSystem* logic_ = nullptr;
    IRVPhysicCollisionSystem* physics_ = nullptr;
    IRVProjectileSystem* projectiles_ = nullptr;
    IRVControllerEngine* controller_ = nullptr;
    IRVGameStateHandler* gameState_ = nullptr;
    ServerRegistration<IRVScopeManager> scopes_;
};
