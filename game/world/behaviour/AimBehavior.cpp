#include "game/world/behaviour/AimBehavior.h"

#include "core/resource/Resolve.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/behaviour/BehaviorActor.h"
#include "game/world/behaviour/BehaviorRecord.h"
#include "graphics/PhaseRamp.h"

#include <cmath>

namespace record = aim_behavior_record;

CAimBehavior* CAimBehavior::Build(const ResourceConstruction& construction, std::string& error) {
    return BuildBehavior<CAimBehavior>(construction, record::kSize, error);
}

CAimBehavior::CAimBehavior(const ResourceConstruction& construction)
    : CAbsBehavior(construction), targetReference_(construction.record.U32(record::kTargetOffset)),
      rates_{construction.record.F32(record::kZeroErrorRateOffset),
             construction.record.F32(record::kHalfTurnRateOffset)},
      projectileSpeeds_{construction.record.F32(record::kProjectileSpeedsOffset),
                        construction.record.F32(record::kProjectileSpeedsOffset + 4),
                        construction.record.F32(record::kProjectileSpeedsOffset + 8)},
      farDistance_(construction.record.F32(record::kFarDistanceOffset)),
      nearDistance_(construction.record.F32(record::kNearDistanceOffset)) {}

void CAimBehavior::Link() {
    CAbsBehavior::Link();
    target_ = ResolveAs<IRVActor>(GetResolver(), targetReference_, "aim behaviour target");
    projectileSpeed_ = projectileSpeeds_[GetDifficultyIndex()];
}

void CAimBehavior::Begin(IBehaviorActor* actor) {
    CAbsBehavior::Begin(actor);
    heading_ = ActorHeading(*GetBehaviorActor());
    if (target_) {
        previousTarget_ = target_->GetTransform()->position;
    }
    GetBehaviorActor()->GetAnimationRamp()->SetPhase(0.0f);
}

void CAimBehavior::Update(float dt) {
    CAbsBehavior::Update(dt);
    if (!target_) {
        return;
    }
    IBehaviorActor& actor = *GetBehaviorActor();
    const Vector3 targetPosition = target_->GetTransform()->position;
    const Vector3 d = FlatDifference(targetPosition, actor.GetActor()->GetTransform()->position);
    if (RaiseDistanceEvents(actor, PlanarManhattan(d), farDistance_, nearDistance_)) {
        return;
    }
    if (IsZeroVector(d) || dt == 0.0f) {
        return;
    }
    // The target's motion in the last frame, times the shot's flight time in frames; no lead without a
    // projectile speed.
    Vector3 lead = d;
    if (projectileSpeed_ != 0.0f) {
        Vector3 motion;
        Vector3Subtract(motion, targetPosition, previousTarget_);
        Vector3MulScalar(motion, motion, std::sqrt(Vector3Dot(d, d)) / (dt * projectileSpeed_));
        Vector3AddInPlace(lead, motion);
    }
    TurnHeading(heading_, HeadingOf(lead.x, lead.y), rates_, dt);
    FaceHeading(actor, heading_);
    previousTarget_ = targetPosition;
}
