/*
 * Turns an actor toward a point ahead of its moving target. The base Begin has to run first,
 * because it links the target and sets the actor that the facing helper is given. Each Update
 * sights the target, adds a lead for the shot's flight and passes the result on as a turn.
 */
#include "game/world/behaviour/AimBehavior.h"

#include "core/resource/Resolve.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/behaviour/BehaviorActor.h"
#include "game/world/behaviour/BehaviorRecord.h"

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
    // The base goes first because it picks the difficulty index that selects the projectile speed
    // below.
    CAbsBehavior::Link();
    target_ = ResolveAs<IRVActor>(GetResolver(), targetReference_, "aim behaviour target");
    projectileSpeed_ = projectileSpeeds_[GetDifficultyIndex()];
}

void CAimBehavior::Begin(IBehaviorActor* actor) {
    CAbsBehavior::Begin(actor);
    facing_.Begin(*GetBehaviorActor(), target_);
}

void CAimBehavior::Update(float dt) {
    CAbsBehavior::Update(dt);
    IBehaviorActor& actor = *GetBehaviorActor();
    Vector3 targetPosition;
    Vector3 d;
    if (!facing_.Sight(actor, target_, dt, farDistance_, nearDistance_, targetPosition, d)) {
        return;
    }
    // The target's motion in the last frame, times the shot's flight time in frames; no lead without a
    // projectile speed.
    Vector3 lead = d;
    if (projectileSpeed_ != 0.0f) {
        Vector3 motion;
        Vector3Subtract(motion, targetPosition, facing_.previousTarget);
        // Distance over speed is the flight time, and dividing by dt turns it into frames. At
        // distance 20, speed 40 and dt 0.05 the factor is 10, so a target that moved 0.3 is led by
        // 3.
        Vector3MulScalar(motion, motion, std::sqrt(Vector3Dot(d, d)) / (dt * projectileSpeed_));
        Vector3AddInPlace(lead, motion);
    }
    // Only x and y of the lead are passed, so its z does not affect the turn.
    facing_.Turn(actor, lead.x, lead.y, rates_, dt, targetPosition);
}
