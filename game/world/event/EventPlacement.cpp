/*
 * Picks the transform at which the decal and projectile events act.
 */
#include "game/world/event/EventPlacement.h"

#include "game/world/actor/AbsActor.h"
#include "graphics/character/Character.h"

namespace {

constexpr int32_t kActorItself = -1;

} // namespace

const ObjectTransform* PartPlacement(IRVActor& actor, int32_t part) {
    ICharacter* character = part != kActorItself ? actor.GetCharacter() : nullptr;
    // A null pose, whether from -1, no character or an unknown part, falls back to the actor's
    // transform.
    const ObjectTransform* pose = character ? character->GetPartPose(part) : nullptr;
    return pose ? pose : actor.GetTransform();
}
