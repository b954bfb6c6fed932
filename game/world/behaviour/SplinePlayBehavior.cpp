/*
 * Moves an actor along a path through its placement ramp, whose phase picks the point on the path.
 * Link sets the starting phase, Begin sets the duration, and Update advances the phase and copies
 * the path's transform to the actor. The sign of pathTime_ gives the direction: a negative time
 * runs from phase 1 down to 0.
 */
#include "game/world/behaviour/SplinePlayBehavior.h"

#include "core/resource/Resolve.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/behaviour/BehaviorActor.h"
#include "game/world/behaviour/BehaviorMotion.h"
#include "game/world/behaviour/BehaviorRecord.h"
#include "graphics/PhaseRamp.h"
#include "graphics/transform/Transformation.h"

#include <cmath>

namespace record = spline_play_behavior_record;

CSplinePlayBehavior* CSplinePlayBehavior::Build(const ResourceConstruction& construction,
                                                std::string& error) {
    return BuildBehavior<CSplinePlayBehavior>(construction, record::kSize, error);
}

CSplinePlayBehavior::CSplinePlayBehavior(const ResourceConstruction& construction)
    : CAbsBehavior(construction), pathTime_(construction.record.F32(record::kPathTimeOffset)),
      restartFlag_(construction.record.I32(record::kRestartFlagOffset)),
      pathReference_(construction.record.U32(record::kPathOffset)) {}

void CSplinePlayBehavior::Link() {
    CAbsBehavior::Link();
    path_ = ResolveAs<ITransformation>(GetResolver(), pathReference_, "spline-play behaviour path");
    GetBehaviorActor()->GetPlacementRamp()->SetPhase(StartPhase());
    Place();
}

void CSplinePlayBehavior::Begin(IBehaviorActor* actor) {
    CAbsBehavior::Begin(actor);
    CPhaseRamp& ramp = *GetBehaviorActor()->GetPlacementRamp();
    ramp.SetDuration(std::fabs(pathTime_));
    // The ramp belongs to the actor, so with a zero flag the state goes on from the phase the ramp
    // already has.
    if (restartFlag_ != 0) {
        ramp.SetPhase(StartPhase());
        Place();
    }
}

void CSplinePlayBehavior::Update(float dt) {
    CAbsBehavior::Update(dt);
    IBehaviorActor& actor = *GetBehaviorActor();
    CPhaseRamp& ramp = *actor.GetPlacementRamp();
    ramp.Advance(pathTime_ < 0.0f ? -dt : dt);
    if ((actor.GetEventMask() & behavior_event::kSplineEnded) != 0 && ramp.HasOverflowed()) {
        // Puts the phase exactly on the far end: 1 for a forward run, 0 for a backward one. The
        // actor is placed before the event goes out, because the event may change the current
        // state.
        ramp.SetPhase(1.0f - StartPhase());
        Place();
        actor.RaiseEvent(behavior_event::kSplineEnded, 0);
        return;
    }
    Place();
}

void CSplinePlayBehavior::Place() {
    if (!path_) {
        return;
    }
    IBehaviorActor& actor = *GetBehaviorActor();
    *actor.GetActor()->GetTransform() = *path_->Evaluate(actor.GetPlacementRamp()->GetPhase());
    PlaceCharacter(actor);
}
