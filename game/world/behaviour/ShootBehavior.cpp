/*
 * Turns an actor on the spot toward a moving target and fires at a predicted point once per
 * animation cycle. Link resolves the target, projectile and projectile system and picks the speed
 * for the difficulty. Each Update asks the shared facing for the target, derives a lead from its
 * movement since the last frame, turns, and then checks the animation ramp. The shot flag carries
 * over between frames and limits each cycle to one attempt.
 */
#include "game/world/behaviour/ShootBehavior.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/resource/Resolve.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/behaviour/BehaviorActor.h"
#include "game/world/behaviour/BehaviorRecord.h"
#include "game/world/message/GameIds.h"
#include "game/world/projectile/ProjectileSystem.h"
#include "graphics/PhaseRamp.h"
#include "graphics/character/CharacterVisual.h"

#include <cmath>

namespace {

namespace record = shoot_behavior_record;

// Part of the lead: the shot's flight time scaled down.
constexpr float kLeadFactor = 0.7f;

} // namespace

CShootBehavior* CShootBehavior::Build(const ResourceConstruction& construction, std::string& error) {
    return BuildBehavior<CShootBehavior>(construction, record::kSize, error);
}

// The smallest rate goes first because HeadingRates starts with the rate at no error; the largest
// applies at half a turn.
CShootBehavior::CShootBehavior(const ResourceConstruction& construction)
    : CAbsBehavior(construction), targetReference_(construction.record.U32(record::kTargetOffset)),
      projectileReference_(construction.record.U32(record::kProjectileOffset)),
      rates_{construction.record.F32(record::kSmallestRateOffset),
             construction.record.F32(record::kLargestRateOffset)},
      projectileSpeeds_{construction.record.F32(record::kProjectileSpeedsOffset),
                        construction.record.F32(record::kProjectileSpeedsOffset + 4),
                        construction.record.F32(record::kProjectileSpeedsOffset + 8)},
      shotPhase_(construction.record.F32(record::kShotPhaseOffset)),
      farDistance_(construction.record.F32(record::kFarDistanceOffset)),
      nearDistance_(construction.record.F32(record::kNearDistanceOffset)),
      bone_(construction.record.I32(record::kBoneOffset)),
      aimHeight_(construction.record.F32(record::kAimHeightOffset)),
      arc_(construction.record.F32(record::kArcOffset)) {}

void CShootBehavior::Link() {
    CAbsBehavior::Link();
    target_ = ResolveAs<IRVActor>(GetResolver(), targetReference_, "shoot behaviour target");
    projectile_ =
        ResolveAs<CCharacterVisual>(GetResolver(), projectileReference_, "shoot behaviour projectile");
    projectileSystem_ = GetInterfaceAs<IRVProjectileSystem>(ProjectileSystemId, IRVProjectileSystemId);
    projectileSpeed_ = projectileSpeeds_[GetDifficultyIndex()];
}

void CShootBehavior::Begin(IBehaviorActor* actor) {
    CAbsBehavior::Begin(actor);
    facing_.Begin(*GetBehaviorActor(), target_);
    shot_ = false;
}

void CShootBehavior::Update(float dt) {
    CAbsBehavior::Update(dt);
    IBehaviorActor& actor = *GetBehaviorActor();
    Vector3 targetPosition;
    Vector3 d;
    // A false result skips turning and firing alike, and a true one guarantees the nonzero dt that
    // the lead divides by.
    if (!facing_.Sight(actor, target_, dt, farDistance_, nearDistance_, targetPosition, d)) {
        return;
    }
    // No lead without a projectile speed.
    Vector3 lead{0.0f, 0.0f, 0.0f};
    if (projectileSpeed_ != 0.0f) {
        lead = FlatDifference(targetPosition, facing_.previousTarget);
        // Target velocity times flight time, scaled by the factor. A target that moved 0.1 in 0.05
        // s, 10 away, with projectile speed 20, has velocity 2 and flight time 0.5 s, so the lead
        // is 2 x 0.5 x 0.7 = 0.7. It must be computed before Turn, which overwrites
        // previousTarget.
        Vector3ScaleInPlace(lead, std::sqrt(Vector3Dot(d, d)) * kLeadFactor / (dt * projectileSpeed_));
    }
    facing_.Turn(actor, d.x + lead.x, d.y + lead.y, rates_, dt, targetPosition);
    const CPhaseRamp& ramp = *actor.GetAnimationRamp();
    // Re-arms before the phase test, so a new cycle that is already past the shot phase can fire
    // in this same frame.
    if (ramp.HasOverflowed()) {
        shot_ = false;
    }
    if (ramp.GetPhase() >= shotPhase_ && !shot_) {
        Vector3 aimPoint;
        Vector3Add(aimPoint, targetPosition, lead);
        // The lead is flat, so the height aimed at is the target's own z plus the stored aim
        // height.
        aimPoint.z += aimHeight_;
        Fire(aimPoint);
        // Set even if Fire returned without launching anything, so a missing projectile or bone is
        // not retried until the next cycle.
        shot_ = true;
    }
}

void CShootBehavior::Fire(const Vector3& aimPoint) {
    ICharacter* character = GetBehaviorActor()->GetMainCharacter();
    // Turn has already posed the character this frame, so the shot starts from the bone's place
    // after the turn.
    const ObjectTransform* bone = character ? character->GetPartPose(bone_) : nullptr;
    if (!projectile_ || !projectileSystem_ || !bone) {
        return;
    }
    const Vector3 start = bone->position;
    projectileSystem_->Fire(&projectile_->GetCharacterObject(), &start, &aimPoint, projectileSpeed_, arc_, 1,
                            1, nullptr, 1.0f);
}
