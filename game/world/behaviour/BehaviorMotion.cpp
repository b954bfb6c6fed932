/*
 * Shared steering helpers that behaviours use to turn an actor and its character toward something.
 * A direction becomes a heading in turns, TurnHeading moves the stored heading toward it by a
 * limited step, and FaceHeading writes the result into the actor's rotation and poses the
 * character there. TargetFacing chains these per frame: Begin seeds its state, Sight measures the
 * target and may raise distance events, and Turn runs only after Sight has returned true.
 */
#include "game/world/behaviour/BehaviorMotion.h"

#include "foundation/math/Matrix33.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/behaviour/BehaviorActor.h"
#include "graphics/PhaseRamp.h"
#include "graphics/character/Character.h"

#include <cmath>

float TurnHeading(float& heading, float desired, const HeadingRates& rates, float dt) {
    float error = desired - heading;
    // Takes the short way round: from heading 0.9 to desired 0.1 the raw error is -0.8, and adding
    // a turn gives 0.2.
    if (std::fabs(error + 1.0f) < std::fabs(error)) {
        error += 1.0f;
    }
    // The rate grows linearly with the error: with rates 0.2 and 1.0, an error of 0.25 turns at
    // 0.6 turns per second.
    const float turn = dt * (rates.zeroError + (rates.halfTurn - rates.zeroError) * 2.0f * std::fabs(error));
    if (turn <= std::fabs(error)) {
        heading += error > 0.0f ? turn : -turn;
    } else {
        // Landing exactly on the desired heading prevents overshoot; a negative one such as -0.3
        // is then wrapped to 0.7 below.
        heading = desired;
    }
    if (heading > 1.0f) {
        heading -= 1.0f;
    } else if (heading < 0.0f) {
        heading += 1.0f;
    }
    return error;
}

float HeadingOf(float x, float y) {
    return std::atan2(y, x) * kRadiansToTurns;
}

float SpeedAtError(float speed, float halfTurnSpeed, float error) {
    return speed - (speed - halfTurnSpeed) * 2.0f * std::fabs(error);
}

float ActorHeading(IBehaviorActor& actor) {
    return Matrix33AngleZ(actor.GetActor()->GetTransform()->rotation) - 0.25f;
}

void PlaceCharacter(IBehaviorActor& actor) {
    if (ICharacter* character = actor.GetMainCharacter()) {
        character->PoseAtPlacement(*actor.GetActor()->GetTransform());
    }
}

void FaceHeading(IBehaviorActor& actor, float heading) {
    actor.GetActor()->GetTransform()->rotation.SetAxisAngle(0.0f, 0.0f, 1.0f, heading + 0.25f);
    PlaceCharacter(actor);
}

bool RaiseDistanceEvents(IBehaviorActor& actor, float distance, float farDistance, float nearDistance) {
    // Both comparisons are strict, so a distance equal to a limit raises nothing. A far event that
    // leaves the state unchanged still lets the near test run.
    if ((actor.GetEventMask() & behavior_event::kTargetFar) != 0 && farDistance < distance &&
        actor.RaiseEvent(behavior_event::kTargetFar, 0) != 0) {
        return true;
    }
    return (actor.GetEventMask() & behavior_event::kTargetNear) != 0 && nearDistance > distance &&
           actor.RaiseEvent(behavior_event::kTargetNear, 0) != 0;
}

float PlanarManhattan(const Vector3& v) {
    return std::fabs(v.x) + std::fabs(v.y);
}

Vector3 FlatDifference(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, 0.0f};
}

bool IsZeroVector(const Vector3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

void TargetFacing::Begin(IBehaviorActor& actor, IRVActor* target) {
    heading = ActorHeading(actor);
    if (target) {
        // Seeding this keeps the first frame's target displacement from being measured from a
        // stale position.
        previousTarget = target->GetTransform()->position;
    }
    actor.GetAnimationRamp()->SetPhase(0.0f);
}

bool TargetFacing::Sight(IBehaviorActor& actor, IRVActor* target, float dt, float farDistance,
                         float nearDistance, Vector3& targetPosition, Vector3& difference) const {
    if (!target) {
        return false;
    }
    targetPosition = target->GetTransform()->position;
    difference = FlatDifference(targetPosition, actor.GetActor()->GetTransform()->position);
    if (RaiseDistanceEvents(actor, PlanarManhattan(difference), farDistance, nearDistance)) {
        return false;
    }
    // Callers may divide by dt after a true result.
    return !IsZeroVector(difference) && dt != 0.0f;
}

void TargetFacing::Turn(IBehaviorActor& actor, float x, float y, const HeadingRates& rates, float dt,
                        const Vector3& targetPosition) {
    TurnHeading(heading, HeadingOf(x, y), rates, dt);
    FaceHeading(actor, heading);
    // Stored last: a caller that needs the target's displacement must compute it before calling
    // Turn.
    previousTarget = targetPosition;
}
