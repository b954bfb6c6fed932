/*
 * Steers an actor away from a threat within a circle fitted into a stored box around an anchor.
 * Link must run first, since it resolves the threat and derives the centre, radius and speed that
 * the later steps share. Each Update raises distance events, picks a heading with DesiredHeading,
 * turns and steps along it, then lets KeepInArea correct the position before the character is
 * posed.
 */
#include "game/world/behaviour/FleeBehavior.h"

#include "core/resource/Resolve.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/behaviour/BehaviorActor.h"
#include "game/world/behaviour/BehaviorRecord.h"
#include "graphics/character/Character.h"
#include "graphics/transform/Transformation.h"

#include <algorithm>
#include <cmath>

namespace {

namespace record = flee_behavior_record;

float PlanarLength(const Vector3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// a / b, or the fallback when b is 0.
float Ratio(float a, float b, float fallback) {
    return b != 0.0f ? a / b : fallback;
}

} // namespace

CFleeBehavior* CFleeBehavior::Build(const ResourceConstruction& construction, std::string& error) {
    return BuildBehavior<CFleeBehavior>(construction, record::kSize, error);
}

// Only the x and y limits of the area box are read; its z values play no part. HeadingRates takes
// the zero-error rate first, the reverse of the order in the record.
CFleeBehavior::CFleeBehavior(const ResourceConstruction& construction)
    : CAbsBehavior(construction), threatReference_(construction.record.U32(record::kThreatOffset)),
      areaMin_{construction.record.F32(record::kAreaBoxOffset),
               construction.record.F32(record::kAreaBoxOffset + 4)},
      areaMax_{construction.record.F32(record::kAreaBoxOffset + 12),
               construction.record.F32(record::kAreaBoxOffset + 16)},
      anchorReference_(construction.record.U32(record::kAnchorOffset)),
      speeds_{construction.record.F32(record::kSpeedsOffset),
              construction.record.F32(record::kSpeedsOffset + 4),
              construction.record.F32(record::kSpeedsOffset + 8)},
      halfTurnSpeed_(construction.record.F32(record::kHalfTurnSpeedOffset)),
      rates_{construction.record.F32(record::kZeroErrorRateOffset),
             construction.record.F32(record::kHalfTurnRateOffset)},
      farDistance_(construction.record.F32(record::kFarDistanceOffset)),
      nearDistance_(construction.record.F32(record::kNearDistanceOffset)),
      innerRatio_(construction.record.F32(record::kInnerRatioOffset)) {}

void CFleeBehavior::Link() {
    CAbsBehavior::Link();
    threat_ = ResolveAs<IRVActor>(GetResolver(), threatReference_, "flee behaviour threat");
    Vector3 anchorPosition{0.0f, 0.0f, 0.0f};
    if (auto* anchor = ResolveAs<ITransformation>(GetResolver(), anchorReference_, "flee behaviour anchor")) {
        // Without an anchor the box is taken relative to the world origin.
        anchorPosition = anchor->Evaluate(0.0f)->position;
    }
    // Half the shorter side, so the circle fits inside the box: a 10 by 6 box gives radius 3.
    radius_ = 0.5f * std::min(areaMax_[0] - areaMin_[0], areaMax_[1] - areaMin_[1]);
    centre_ = {anchorPosition.x + (areaMin_[0] + areaMax_[0]) / 2.0f,
               anchorPosition.y + (areaMin_[1] + areaMax_[1]) / 2.0f, 0.0f};
    speed_ = speeds_[GetDifficultyIndex()];
}

void CFleeBehavior::Begin(IBehaviorActor* actor) {
    CAbsBehavior::Begin(actor);
    heading_ = ActorHeading(*GetBehaviorActor());
}

void CFleeBehavior::Update(float dt) {
    CAbsBehavior::Update(dt);
    if (!threat_) {
        return;
    }
    IBehaviorActor& actor = *GetBehaviorActor();
    const Vector3& threatPosition = threat_->GetTransform()->position;
    const Vector3 threat{threatPosition.x, threatPosition.y, 0.0f};
    Vector3& position = actor.GetActor()->GetTransform()->position;
    Vector3 d = FlatDifference(threat, position);
    // A state change ends the frame here, before this behaviour moves the actor any further.
    if (RaiseDistanceEvents(actor, PlanarManhattan(d), farDistance_, nearDistance_)) {
        return;
    }
    // A threat exactly on the actor gives no direction, so it is treated as standing on the +x
    // side and the actor flees toward -x.
    if (IsZeroVector(d)) {
        d = {1.0f, 0.0f, 0.0f};
    }
    const float error = TurnHeading(heading_, DesiredHeading(threat, d), rates_, dt);
    // The error is the one from before this frame's turn, so a sharp change of direction slows the
    // step even if the turn completes at once.
    const float step = dt * SpeedAtError(speed_, halfTurnSpeed_, error);
    const float angle = heading_ * kTurnsToRadians;
    position.x += std::cos(angle) * step;
    position.y += std::sin(angle) * step;
    // Must come before FaceHeading, which poses the character at the actor's position; otherwise
    // it would be drawn outside the area.
    KeepInArea();
    FaceHeading(actor, heading_);
}

// Blends the straight escape with the circle's tangent by a weight s. For radius 10, centre at the
// origin, actor at (5, 0) and threat at (3, -2): away is 0.125, the cross product is -10 so the
// tangent is 0.25, s is 0.5, and the result is 0.1875.
float CFleeBehavior::DesiredHeading(const Vector3& threat, const Vector3& d) const {
    const float away = HeadingOf(-d.x, -d.y);
    Vector3 u = FlatDifference(GetBehaviorActor()->GetActor()->GetTransform()->position, centre_);
    const Vector3 w = FlatDifference(threat, centre_);
    if (IsZeroVector(u)) {
        u = {1.0f, 0.0f, 0.0f};
    }
    // The sign of the cross product of the truncated components decides the tangent's side.
    const double cross =
        std::trunc(double{u.x}) * std::trunc(double{w.y}) - std::trunc(double{u.y}) * std::trunc(double{w.x});
    float tangent = HeadingOf(u.x, u.y) + (cross < 0.0 ? 0.25f : -0.25f);
    // Brings the tangent within half a turn of the away heading, so the weighted mean does not
    // swing through the opposite direction: away -0.45 with tangent 0.5 uses -0.5 instead.
    if (away - tangent > 0.5f) {
        tangent += 1.0f;
    } else if (away - tangent < -0.5f) {
        tangent -= 1.0f;
    }
    const float r = PlanarLength(u);
    float s = 0.0f;
    // With the threat no farther from the centre than the actor, fleeing leads outward, so the
    // tangent gains weight toward the rim and takes over fully there.
    if (PlanarLength(w) <= r) {
        s = Ratio(r, radius_, 1.0f);
    } else if (innerRatio_ != 0.0f) {
        // With the threat farther out, fleeing leads inward, so the tangent gains weight away from
        // the rim. For radius 10 and ratio 0.2, r = 9 gives 0.5 and r = 8 or less gives 1 after
        // clamping. With ratio 0 the actor runs straight away.
        s = Ratio(radius_ - r, radius_ * innerRatio_, 0.0f);
    }
    s = std::clamp(s, 0.0f, 1.0f);
    return s * tangent + (1.0f - s) * away;
}

void CFleeBehavior::KeepInArea() {
    IBehaviorActor& actor = *GetBehaviorActor();
    Vector3& position = actor.GetActor()->GetTransform()->position;
    const Vector3 v = FlatDifference(position, centre_);
    const float q = PlanarLength(v);
    // False only inside the inner circle, which selects the inner limit and suppresses the event
    // below.
    const bool outerTest = innerRatio_ == 0.0f || q >= radius_ * innerRatio_;
    if (outerTest && q <= radius_) {
        return;
    }
    const float limit = outerTest ? radius_ : radius_ * innerRatio_;
    // At the centre itself the direction out is +x.
    const Vector3 direction = q != 0.0f ? Vector3{v.x / q, v.y / q, 0.0f} : Vector3{1.0f, 0.0f, 0.0f};
    // Moves the actor radially onto the violated circle and leaves z alone: for radius 10 and
    // ratio 0.2, distance 12 becomes 10 and distance 1 becomes 2. This precedes the event, so a
    // state entered by it finds the corrected position.
    position.x = centre_.x + direction.x * limit;
    position.y = centre_.y + direction.y * limit;
    if (outerTest && (actor.GetEventMask() & behavior_event::kLeftAnchorBox) != 0) {
        actor.RaiseEvent(behavior_event::kLeftAnchorBox, 0);
    }
}

void CFleeBehavior::Draw() {
    if (ICharacter* character = GetBehaviorActor()->GetMainCharacter()) {
        character->DrawParts();
    }
}
