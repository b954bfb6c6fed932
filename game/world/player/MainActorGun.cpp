/*
 * Runs the player's gun: it finds the nearest target, fires projectiles and shows the magazine on
 * screen. Update advances the firing clip and clears the best distance, contact messages then
 * narrow it down in Search, and a fire event makes Shoot use what was found. Shoot and Display
 * share shotsLeft_ and displayState_: the last shot starts the emptying, and Display, driven by
 * draw messages, times the reload and refills the magazine. Link must come first, and without a
 * usable model it leaves the gun idle.
 */
#include "game/world/player/MainActorGun.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/resource/Resolve.h"
#include "foundation/util/Trace.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/event/EventSequence.h"
#include "game/world/ground/GroundQuadTreeSet.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "game/world/player/MainActorGunRecord.h"
#include "game/world/projectile/ProjectileSystem.h"
#include "game/world/state/GameStateHandlerInterface.h"
#include "graphics/character/Character.h"
#include "graphics/character/CharacterVisual.h"
#include "graphics/character/EmbeddedCharacter.h"
#include "graphics/sprite/Sprite.h"

#include <array>
#include <cmath>

namespace record = main_actor_gun_record;

namespace {

// The display on the 4000 x 3000 sprite screen: frame 0 a shot, frame 1 the magazine, frame 2 the sign shown
// once the gun can no longer fire.
constexpr int32_t kShotFrame = 0;
constexpr int32_t kMagazineFrame = 1;
constexpr int32_t kLateFrame = 2;
constexpr uint32_t kSpriteColour = 0x808080;
constexpr int32_t kMagazineX = 177;
constexpr int32_t kMagazineY = 83;
constexpr int32_t kShotSpacing = 257;
constexpr int32_t kLateX = 131;
constexpr int32_t kLateY = 141;
// The sign's distance left of the magazine: 177 - 46 = 131, so the slide ends at its resting
// place.
constexpr int32_t kLateSlideX = 46;
constexpr float kLateScaleX = 1.4f;
constexpr float kLateScaleY = 1.7f;
// Emptying: the magazine slides up for 0.5 s; the sign slides a little faster.
constexpr float kEmptyingSeconds = 0.5f;
// Over 0.5 s this moves the magazine up by 937.5 units, from 83 to beyond the top edge.
constexpr float kEmptyingSpeed = 1875.0f;
constexpr float kLateEmptyingSpeed = 1933.59375f;
// Sliding in: 0.25 s from the left.
constexpr float kSlideInSeconds = 0.25f;
// Over 0.25 s this also covers 937.5 units, so the magazine starts left of the screen.
constexpr float kSlideInSpeed = 3750.0f;
// The reload pause by difficulty.
constexpr std::array<float, 3> kReloadSeconds = {0.5f, 1.0f, 2.5f};

// Drops the fraction toward zero, so -10.75 becomes -10. Callers pass screen positions, which are
// well inside the integer range.
int32_t Truncate(float value) {
    return static_cast<int32_t>(value);
}

} // namespace

CMainActorGun* CMainActorGun::Build(const ResourceConstruction& construction, std::string& error) {
    const ByteView r = construction.record;
    // Must precede the reads below and in the constructor, which use fixed offsets without checks
    // of their own.
    if (!r.Has(0, record::kSize)) {
        error = "gun record outside the image";
        return nullptr;
    }
    CCharacter* projectile =
        BindEmbeddedCharacter(r, r.I32(record::kProjectileOffset), *construction.arena, error);
    if (!projectile) {
        return nullptr;
    }
    CCharacter* shadow = nullptr;
    if (!BindOptionalEmbeddedCharacter(r, r.I32(record::kShadowOffset), *construction.arena, shadow, error)) {
        return nullptr;
    }
    return construction.arena->New<CMainActorGun>(r, projectile, shadow);
}

CMainActorGun::CMainActorGun(ByteView r, CCharacter* projectile, CCharacter* shadow)
    : CAbsActor(r), visualReference_(r.U32(record::kVisualOffset)), projectile_(projectile), shadow_(shadow),
      bone_(r.I32(record::kBoneOffset)), spriteReference_(r.U32(record::kSpriteOffset)),
      aimHeight_(r.F32(record::kAimHeightOffset)), collideMask_(r.U32(record::kCollideMaskOffset)),
      shotSpeed_(r.F32(record::kShotSpeedOffset)), firingDuration_(r.F32(record::kFiringDurationOffset)),
      firingSequenceReference_(r.U32(record::kFiringSequenceOffset)) {
    // An identity placement at the origin, which GetTransform returns when there is no model pose.
    noModel_.position = {0.0f, 0.0f, 0.0f};
    noModel_.rotation.SetIdentity();
}

void CMainActorGun::Link(const ResourceConstruction& construction) {
    IRVScopeProxy* resolver = construction.resolver;
    if (auto* visual = ResolveAs<CCharacterVisual>(resolver, visualReference_, "CMainActorGun model")) {
        model_ = visual->GetCharacter();
    }
    projectile_->Link(resolver);
    if (shadow_) {
        shadow_->Link(resolver);
    }
    sprite_ = ResolveAs<ISprite>(resolver, spriteReference_, "CMainActorGun display");
    // Without the aiming part the gun joins no system and stays idle. Passing this test is what
    // lets Bone be dereferenced later without a check.
    if (!model_ || !model_->GetPartPose(bone_)) {
        Trace("CMainActorGun: no gun model with the aiming part\n");
        model_ = nullptr;
        return;
    }
    aimBox_.SetExtent(&aimExtent_);
    aimBox_.SetCategory(kAimCategory);
    aimBox_.SetCollideMask(kAimCollideMask);
    // The aiming box is tied to the bone and not to the model's root, so the search is made around
    // the gun.
    aimBox_.SetTransform(Bone());
    aimNode_.descriptor = &aimBox_;
    aimNode_.owner = this;
    logic_ = GetInterfaceAs<IRVLogicCollisionSystem>(LogicCollisionSystemId, IRVLogicCollisionSystemId);
    if (logic_) {
        logic_->Add(&aimNode_);
    }
    physics_ = GetInterfaceAs<IRVPhysicCollisionSystem>(PhysicCollisionSystemId, IRVPhysicCollisionSystemId);
    projectiles_ = GetInterfaceAs<IRVProjectileSystem>(ProjectileSystemId, IRVProjectileSystemId);
    gameState_ = GetInterfaceAs<IRVGameStateHandler>(GameStateHandlerId, IRVGameStateHandlerId);
    if (auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId)) {
        controller_ = devices->GetControllerEngine();
    }
    clientInfo_.SetWholeTrack(this, kClientWantsUpdate | kClientWantsDraw, kSchedulingPriority, 0);
    actors_ = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId);
    if (actors_) {
        actors_->Register(this, &clientInfo_);
    }
    scopes_.Join(ScopeManagerId, IRVScopeManagerId, this, 0);
    if (firingSequenceReference_ != 0) {
        firingSequence_ =
            ResolveAs<CEventSequence>(resolver, firingSequenceReference_, "CMainActorGun firing");
    }
    firing_ = false;
    displayState_ = Ready;
    shotsLeft_ = kMagazineSize;
}

// Answers with part 0 of the model, not with the aiming bone.
ObjectTransform* CMainActorGun::GetTransform() {
    ObjectTransform* pose = model_ ? model_->GetPartPose(0) : nullptr;
    return pose ? pose : &noModel_;
}

// Needs a model: callers check model_ first, or run in Link after the test there.
ObjectTransform* CMainActorGun::Bone() const {
    return model_->GetPartPose(bone_);
}

// For update and draw messages p1 must point to the elapsed seconds. The result is 0 for every
// message.
uintptr_t CMainActorGun::Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) {
    switch (message) {
    case SceneActiveMessage:
        sceneActive_ = true;
        shotsLeft_ = kMagazineSize;
        break;
    case SceneReleasedMessage:
        sceneActive_ = false;
        break;
    case ActorUpdateMessage:
        Update(*reinterpret_cast<const float*>(p1));
        break;
    case ActorDrawMessage:
        // Display also runs the reload timers, so an inactive scene halts the reload as well as
        // the drawing.
        if (sceneActive_) {
            Display(*reinterpret_cast<const float*>(p1));
        }
        break;
    case ContactMessage:
        if (p1) {
            Search(*reinterpret_cast<const ContactRecord*>(p1));
        }
        break;
    case EventFireMessage:
        Shoot();
        break;
    default:
        break;
    }
    return 0;
}

void CMainActorGun::Update(float seconds) {
    if (!model_) {
        return;
    }
    firingRamp_.Advance(seconds);
    model_->SetPhase(firingRamp_.GetPhase());
    if (model_->GetCurrentSet() == kFiringClip) {
        // The end of the firing clip releases the lock set by Shoot, so the firing duration limits
        // the rate: at 0.4 s no second shot comes sooner.
        if (firingRamp_.HasOverflowed()) {
            firing_ = false;
            model_->SetCurrentSet(kIdleClip);
            firingRamp_.Init(model_->GetDuration(), 0.0f);
        } else if (firingSequence_) {
            firingSequence_->FireUntil(firingRamp_.GetPhase(), this);
        }
    }
    // Cleared in each update, so that contacts reported afterwards compete afresh and a target
    // that has gone is not aimed at again.
    bestDistance_ = kAimReach;
}

// Keeps the nearest actor among the reported contacts. Others are ignored.
void CMainActorGun::Search(const ContactRecord& contact) {
    auto* target = QueryAs<IRVActor>(contact.otherOwner, IRVActorId);
    if (!model_ || !target) {
        return;
    }
    const Vector3& at = target->GetTransform()->position;
    Vector3 d;
    Vector3Subtract(d, Bone()->position, at);
    // Height is left out: an offset of (300, 400, 900) counts as 500.
    d.z = 0.0f;
    const float distance = std::sqrt(Vector3Dot(d, d));
    // The distance starts at the reach, so a target at or beyond it is not taken. Of two equally
    // near targets the first stays.
    if (distance < bestDistance_) {
        bestTarget_ = at;
        bestDistance_ = distance;
    }
}

// Ignored when the magazine is empty, a shot is still playing, or the track time is past the
// limit.
void CMainActorGun::Shoot() {
    if (!model_ || shotsLeft_ <= 0.0f || firing_ || !actors_ || actors_->GetTrackTime() > kLatestTrackTime) {
        return;
    }
    shotsLeft_ -= 1.0f;
    // The last shot starts the reload. shotsLeft_ stays at 0 until Display has finished it, which
    // blocks further shots.
    if (shotsLeft_ == 0.0f) {
        displayState_ = Emptying;
        displayTimer_ = kEmptyingSeconds;
    }
    firing_ = true;
    model_->SetCurrentSet(kFiringClip);
    firingRamp_.Init(firingDuration_, 0.0f);
    if (firingSequence_) {
        // The events restart together with the clip; Update fires them as the phase advances.
        firingSequence_->Rewind(0.0f);
    }
    const ObjectTransform& bone = *Bone();
    const Vector3 start = bone.position;
    Vector3 end = start;
    // A distance below the reach means that Search found a target since the last update. The aim
    // is raised from the target's origin by the stored height.
    if (bestDistance_ < kAimReach) {
        end = bestTarget_;
        end.z += aimHeight_;
    } else {
        Vector3 ahead;
        bone.rotation.GetColumn(ahead, 0);
        // The gun points along the negative x axis of the bone. Height is dropped, so an
        // untargeted shot flies level.
        Vector3Negate(ahead, ahead);
        ahead.z = 0.0f;
        // A bone whose x axis stands upright has no direction ahead: the shot stays at its start.
        if (Vector3Dot(ahead, ahead) > 0.0f) {
            Vector3Normalize(ahead, ahead);
            Vector3MulScalar(ahead, ahead, kUntargetedReach);
            Vector3AddInPlace(end, ahead);
        }
    }
    GroundContact ground;
    const float xy[2] = {end.x, end.y};
    // Lifts an end point that lies under the ground: with ground at 120 an end at 100 becomes 120.
    // Lower ground leaves it alone.
    if (physics_ && physics_->QueryGround(ground, xy) && ground.hit.position.z > end.z) {
        end.z = ground.hit.position.z;
    }
    // A speed of 0 or below would never arrive; the shot is spent all the same.
    if (projectiles_ && shotSpeed_ > 0.0f) {
        projectiles_->Fire(projectile_, &start, &end, shotSpeed_, 0.0f, 1, collideMask_, shadow_, 1.0f);
    }
    // A vibration already running is not disturbed.
    if (controller_ && !controller_->IsVibrating()) {
        controller_->SetVibration(255, 255, 0);
    }
}

float CMainActorGun::ReloadSeconds() const {
    const int32_t difficulty = gameState_ ? gameState_->GetDifficulty() : 0;
    return difficulty >= 0 && static_cast<size_t>(difficulty) < kReloadSeconds.size()
               ? kReloadSeconds[static_cast<size_t>(difficulty)]
               : kReloadSeconds[0];
}

// Steps through Ready, Emptying, Reloading, SlidingIn and back to Ready. Each timed state draws
// first and then counts down, so a change shows from the next draw.
void CMainActorGun::Display(float seconds) {
    const bool late = actors_ && actors_->GetTrackTime() > kLatestTrackTime;
    switch (displayState_) {
    case Ready:
        DrawMagazine(kMagazineX, kMagazineY, shotsLeft_);
        if (late) {
            DrawLateSign(kLateX, kLateY);
        }
        break;
    case Emptying: {
        // Time since the last shot: with 0.3 s left, 0.2 s have passed and the magazine stands at
        // 83 - 375 = -292.
        const float risen = kEmptyingSeconds - displayTimer_;
        DrawMagazine(kMagazineX, Truncate(static_cast<float>(kMagazineY) - risen * kEmptyingSpeed), 0.0f);
        if (late) {
            DrawLateSign(kLateX, Truncate(static_cast<float>(kMagazineY) - risen * kLateEmptyingSpeed));
        }
        displayTimer_ -= seconds;
        if (displayTimer_ < 0.0f) {
            displayState_ = Reloading;
            displayTimer_ = ReloadSeconds();
        }
        break;
    }
    // Nothing is drawn during the pause, not even the sign.
    case Reloading:
        displayTimer_ -= seconds;
        if (displayTimer_ < 0.0f) {
            displayState_ = SlidingIn;
            displayTimer_ = kSlideInSeconds;
        }
        break;
    case SlidingIn: {
        // The remaining time is the distance still to go: with 0.1 s left x is 177 - 375 = -198,
        // and at 0 it reaches 177.
        const int32_t x = Truncate(static_cast<float>(kMagazineX) - displayTimer_ * kSlideInSpeed);
        DrawMagazine(x, kMagazineY, kMagazineSize);
        if (late) {
            DrawLateSign(x - kLateSlideX, kLateY);
        }
        displayTimer_ -= seconds;
        if (displayTimer_ < 0.0f) {
            displayState_ = Ready;
            // Refilled only now, so the gun cannot fire while the full magazine is still sliding
            // in.
            shotsLeft_ = kMagazineSize;
        }
        break;
    }
    }
}

// Shots are stacked downward from the magazine's own position: 2 pips at y 83 are drawn at 83 and
// 340, and 0 pips leave the bare magazine.
void CMainActorGun::DrawMagazine(int32_t x, int32_t y, float pips) {
    if (!sprite_) {
        return;
    }
    sprite_->Draw(x, y, kMagazineFrame, kSpriteColour, 1.0f, 1.0f, 0, 0);
    for (int32_t i = 0; static_cast<float>(i) < pips; ++i) {
        sprite_->Draw(x, y + kShotSpacing * i, kShotFrame, kSpriteColour, 1.0f, 1.0f, 0, 0);
    }
}

void CMainActorGun::DrawLateSign(int32_t x, int32_t y) {
    if (sprite_) {
        sprite_->Draw(x, y, kLateFrame, kSpriteColour, kLateScaleX, kLateScaleY, 0, 0);
    }
}
