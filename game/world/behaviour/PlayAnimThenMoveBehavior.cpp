/*
 * Holds a character at the spot where its state began and moves the actor only when the state
 * ends. Begin records the start position, Update poses the character there every frame, and End
 * turns the stored offset by the actor's rotation and adds it to that start. Begin must therefore
 * have run before either of the others.
 */
#include "game/world/behaviour/PlayAnimThenMoveBehavior.h"

#include "foundation/math/Matrix33.h"
#include "game/world/actor/AbsActor.h"
#include "game/world/behaviour/BehaviorActor.h"
#include "game/world/behaviour/BehaviorRecord.h"
#include "graphics/PhaseRamp.h"
#include "graphics/character/Character.h"

namespace record = play_anim_then_move_behavior_record;

CPlayAnimThenMoveBehavior* CPlayAnimThenMoveBehavior::Build(const ResourceConstruction& construction,
                                                            std::string& error) {
    return BuildBehavior<CPlayAnimThenMoveBehavior>(construction, record::kSize, error);
}

CPlayAnimThenMoveBehavior::CPlayAnimThenMoveBehavior(const ResourceConstruction& construction)
    : CAbsBehavior(construction), offset_{construction.record.F32(record::kMoveOffsetOffset),
                                          construction.record.F32(record::kMoveOffsetOffset + 4),
                                          construction.record.F32(record::kMoveOffsetOffset + 8)} {}

void CPlayAnimThenMoveBehavior::Begin(IBehaviorActor* actor) {
    CAbsBehavior::Begin(actor);
    start_ = GetBehaviorActor()->GetActor()->GetTransform()->position;
}

void CPlayAnimThenMoveBehavior::Update(float dt) {
    CAbsBehavior::Update(dt);
    IBehaviorActor& actor = *GetBehaviorActor();
    if (ICharacter* character = actor.GetMainCharacter()) {
        // Combines the recorded position with the current rotation, so a turn during the state
        // shows but a change of the actor's position does not.
        const ObjectTransform placement{start_, actor.GetActor()->GetTransform()->rotation};
        character->PoseAtPlacement(placement);
    }
}

void CPlayAnimThenMoveBehavior::End() {
    CAbsBehavior::End();
    IBehaviorActor& actor = *GetBehaviorActor();
    ObjectTransform& transform = *actor.GetActor()->GetTransform();
    const CPhaseRamp& ramp = *actor.GetAnimationRamp();
    Vector3 move = offset_;
    // Leaving early shortens the move: an offset of (0, 4, 0) at phase 0.25 becomes (0, 1, 0).
    // After an overflow the phase is ignored.
    if (!ramp.HasOverflowed()) {
        Vector3ScaleInPlace(move, ramp.GetPhase());
    }
    Matrix33MulVector(move, transform.rotation, move);
    // Set from the start rather than added to the current position, so any displacement during the
    // state is discarded.
    Vector3Add(transform.position, start_, move);
}
