/*
 * Copies a surface record's stored fields into a GroundSurface, leaving its character and event
 * sequence pointers as they are.
 */
#include "game/world/collision/GroundSurface.h"

#include "game/world/collision/GroundSurfaceRecord.h"

bool ReadGroundSurface(ByteView record, GroundSurface& out) {
    using R = GroundSurfaceRecord;
    // This one size check covers the reads below, and a short record leaves out untouched.
    if (!record.Has(0, R::kSize)) {
        return false;
    }
    record.Read(R::kConveyorVelocity, out.conveyorVelocity);
    out.damage = record.F32(R::kDamage);
    out.grip = record.F32(R::kGrip);
    out.walkable = record.I32(R::kWalkable);
    out.slippery = record.I32(R::kSlippery);
    out.characterOffset = record.U32(R::kCharacter);
    out.kind = record.U32(R::kKind);
    out.eventSequenceReference = record.U32(R::kEventSequence);
    out.secondCharacterOffset = record.U32(R::kSecondCharacter);
    return true;
}
