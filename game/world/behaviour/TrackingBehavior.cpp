/*
 * Steers an actor over the ground toward a goal point that the derived behaviours choose anew in
 * their Update. Track does the shared work: distance events, turning, stepping forward, the anchor
 * box and facing. CFollowBehavior passes it the target's position, while CGuardBehavior picks
 * between the target, a post near the guarded actor and the guarded actor itself. Link must run
 * first, since it resolves the references and picks the speeds for the difficulty; Begin then
 * takes over the actor's heading.
 */
#include "game/world/behaviour/TrackingBehavior.h"

#include "core/resource/Resolve.h"
#include "foundation/math/Matrix33.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/behaviour/BehaviorActor.h"
#include "game/world/behaviour/BehaviorRecord.h"
#include "graphics/transform/Transformation.h"

#include <algorithm>
#include <cmath>

namespace {

namespace record = tracking_behavior_record;

} // namespace

// The box is stored as two corners of three floats, 12 bytes apart. The x and y of each are read
// and the z is skipped, so the box does not limit height.
CAbsTrackingBehavior::CAbsTrackingBehavior(const ResourceConstruction& construction)
    : CAbsBehavior(construction), targetReference_(construction.record.U32(record::kTargetOffset)),
      boxMin_{construction.record.F32(record::kAnchorBoxOffset),
              construction.record.F32(record::kAnchorBoxOffset + 4)},
      boxMax_{construction.record.F32(record::kAnchorBoxOffset + 12),
              construction.record.F32(record::kAnchorBoxOffset + 16)},
      anchorReference_(construction.record.U32(record::kAnchorOffset)),
      halfTurnSpeed_(construction.record.F32(record::kHalfTurnSpeedOffset)),
      rates_{construction.record.F32(record::kZeroErrorRateOffset),
             construction.record.F32(record::kHalfTurnRateOffset)},
      farDistance_(construction.record.F32(record::kFarDistanceOffset)),
      nearDistance_(construction.record.F32(record::kNearDistanceOffset)) {}

void CAbsTrackingBehavior::Link() {
    CAbsBehavior::Link();
    target_ = ResolveAs<IRVActor>(GetResolver(), targetReference_, "tracking behaviour target");
    anchor_ = ResolveAs<ITransformation>(GetResolver(), anchorReference_, "tracking behaviour anchor");
    if (anchor_) {
        // The position is kept from phase 0 of the anchor, the same phase from which
        // KeepInAnchorBox takes the rotation.
        anchorPosition_ = anchor_->Evaluate(0.0f)->position;
    }
}

void CAbsTrackingBehavior::Begin(IBehaviorActor* actor) {
    CAbsBehavior::Begin(actor);
    // Starts from the way the actor faces now, so the first Track turns it gradually instead of
    // snapping it to the goal.
    heading_ = ActorHeading(*GetBehaviorActor());
}

void CAbsTrackingBehavior::Track(const Vector3& goal, float speed, float dt) {
    IBehaviorActor& actor = *GetBehaviorActor();
    Vector3& position = actor.GetActor()->GetTransform()->position;
    const Vector3 d = FlatDifference(goal, position);
    // When this returns true, the actor neither turns nor moves in this call.
    if (RaiseDistanceEvents(actor, PlanarManhattan(d), farDistance_, nearDistance_)) {
        return;
    }
    // On the goal itself there is no direction to turn to.
    if (IsZeroVector(d)) {
        return;
    }
    const float error = TurnHeading(heading_, HeadingOf(d.x, d.y), rates_, dt);
    if (speed != 0.0f) {
        const float step = dt * SpeedAtError(speed, halfTurnSpeed_, error);
        // Headings are in turns: 0.25 becomes a quarter circle, so the step goes along +y.
        const float angle = heading_ * kTurnsToRadians;
        position.x += std::cos(angle) * step;
        position.y += std::sin(angle) * step;
    }
    // KeepInAnchorBox stands first so that the position is corrected even when the state does not
    // listen to the event.
    if (KeepInAnchorBox() && (actor.GetEventMask() & behavior_event::kLeftAnchorBox) != 0) {
        actor.RaiseEvent(behavior_event::kLeftAnchorBox, 0);
    }
    FaceHeading(actor, heading_);
}

// Works in the anchor's own axes: the dot products with the rotation's columns turn the world
// offset into local coordinates, which needs the columns to be perpendicular unit vectors. With x
// limits -100 and 100, a local point (130, 20) becomes (100, 20), goes back to world space and
// gives true.
bool CAbsTrackingBehavior::KeepInAnchorBox() {
    if (!anchor_) {
        return false;
    }
    const Matrix33& axes = anchor_->Evaluate(0.0f)->rotation;
    Vector3& position = GetBehaviorActor()->GetActor()->GetTransform()->position;
    Vector3 v;
    Vector3Subtract(v, position, anchorPosition_);
    Vector3 local;
    for (int i = 0; i < 3; ++i) {
        Vector3 column;
        axes.GetColumn(column, i);
        (&local.x)[i] = Vector3Dot(v, column);
    }
    const float x = std::clamp(local.x, boxMin_[0], boxMax_[0]);
    const float y = std::clamp(local.y, boxMin_[1], boxMax_[1]);
    // Exact comparison works here, because clamp returns a value inside the limits unchanged.
    if (x == local.x && y == local.y) {
        return false;
    }
    local.x = x;
    local.y = y;
    Matrix33MulVector(position, axes, local);
    Vector3AddInPlace(position, anchorPosition_);
    return true;
}

CFollowBehavior* CFollowBehavior::Build(const ResourceConstruction& construction, std::string& error) {
    return BuildBehavior<CFollowBehavior>(construction, follow_behavior_record::kSize, error);
}

CFollowBehavior::CFollowBehavior(const ResourceConstruction& construction)
    : CAbsTrackingBehavior(construction),
      speeds_{construction.record.F32(follow_behavior_record::kSpeedsOffset),
              construction.record.F32(follow_behavior_record::kSpeedsOffset + 4),
              construction.record.F32(follow_behavior_record::kSpeedsOffset + 8)} {}

void CFollowBehavior::Link() {
    CAbsTrackingBehavior::Link();
    // The speed is fixed at link time; Update does not look at the difficulty again.
    speed_ = speeds_[GetDifficultyIndex()];
}

void CFollowBehavior::Update(float dt) {
    CAbsBehavior::Update(dt);
    if (IRVActor* target = GetTarget()) {
        Track(target->GetTransform()->position, speed_, dt);
    }
}

CGuardBehavior* CGuardBehavior::Build(const ResourceConstruction& construction, std::string& error) {
    return BuildBehavior<CGuardBehavior>(construction, guard_behavior_record::kSize, error);
}

CGuardBehavior::CGuardBehavior(const ResourceConstruction& construction)
    : CAbsTrackingBehavior(construction),
      guardedReference_(construction.record.U32(guard_behavior_record::kGuardedOffset)),
      chaseSpeeds_{construction.record.F32(guard_behavior_record::kChaseSpeedsOffset),
                   construction.record.F32(guard_behavior_record::kChaseSpeedsOffset + 4),
                   construction.record.F32(guard_behavior_record::kChaseSpeedsOffset + 8)},
      returnSpeeds_{construction.record.F32(guard_behavior_record::kReturnSpeedsOffset),
                    construction.record.F32(guard_behavior_record::kReturnSpeedsOffset + 4),
                    construction.record.F32(guard_behavior_record::kReturnSpeedsOffset + 8)},
      guardDistance_(construction.record.F32(guard_behavior_record::kGuardDistanceOffset)),
      alignmentLimit_(construction.record.F32(guard_behavior_record::kAlignmentLimitOffset)) {}

void CGuardBehavior::Link() {
    CAbsTrackingBehavior::Link();
    guarded_ = ResolveAs<IRVActor>(GetResolver(), guardedReference_, "guard behaviour guarded actor");
    chaseSpeed_ = chaseSpeeds_[GetDifficultyIndex()];
    returnSpeed_ = returnSpeeds_[GetDifficultyIndex()];
}

// Both offsets start at the guarded actor: e leads to the target, l to this actor. With the
// guarded actor at the origin, the target at (1000, 0) and a guard distance of 200, an actor at
// (300, 0) chases the target, one at (0, 300) heads for the post at (200, 0), and one at (1200, 0)
// heads for the origin. The last two move at the return speed.
void CGuardBehavior::Update(float dt) {
    CAbsBehavior::Update(dt);
    IRVActor* target = GetTarget();
    if (!target || !guarded_) {
        return;
    }
    const Vector3& guardedPosition = guarded_->GetTransform()->position;
    const Vector3& targetPosition = target->GetTransform()->position;
    Vector3 e = FlatDifference(targetPosition, guardedPosition);
    Vector3 l = FlatDifference(GetBehaviorActor()->GetActor()->GetTransform()->position, guardedPosition);
    Vector3 goal = guardedPosition;
    float speed = returnSpeed_;
    if (PlanarManhattan(l) < PlanarManhattan(e)) {
        goal = targetPosition;
        speed = chaseSpeed_;
        // Standing on the guarded actor leaves l without a direction, so the chase goes ahead
        // without the alignment test.
        if (!IsZeroVector(l)) {
            // e is not zero either: it is longer than l.
            Vector3Normalize(e, e);
            Vector3Normalize(l, l);
            // A dot product of 0 or less means the actor is beside or behind the guarded actor.
            // The cross product of the unit vectors is the sine of the angle between them, so a
            // limit of 0.5 allows 30 degrees off the line.
            if (Vector3Dot(e, l) <= 0.0f || std::fabs(l.x * e.y - l.y * e.x) > alignmentLimit_) {
                Vector3MulScalar(goal, e, guardDistance_);
                Vector3AddInPlace(goal, guardedPosition);
                speed = returnSpeed_;
            }
        }
    }
    Track(goal, speed, dt);
}
