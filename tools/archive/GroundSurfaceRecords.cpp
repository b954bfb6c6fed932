/*
 * Appends a ground surface to a level record that is already under construction. The block is
 * zeroed first and its fields are then set relative to where it starts, so it can be embedded at
 * any position.
 */
#include "tools/archive/GroundSurfaceRecords.h"

#include "game/world/collision/GroundSurfaceRecord.h"

#include <bit>

namespace archive {

size_t AppendGroundSurface(RecordBuilder& record, const GroundSurfaceData& surface) {
    using R = GroundSurfaceRecord;
    const size_t start = record.GetSize();
    record.Zeros(R::kSize);
    // Adds the block's start and stores the float's exact bit pattern.
    auto f32 = [&](size_t offset, float value) {
        record.SetU32(start + offset, std::bit_cast<uint32_t>(value));
    };
    for (size_t i = 0; i < 3; ++i) {
        f32(R::kConveyorVelocity + 4 * i, surface.conveyorVelocity[i]);
    }
    f32(R::kDamage, surface.damage);
    f32(R::kGrip, surface.grip);
    record.SetU32(start + R::kWalkable, static_cast<uint32_t>(surface.walkable));
    record.SetU32(start + R::kSlippery, static_cast<uint32_t>(surface.slippery));
    // Character links are plain offsets written unchanged, whereas the event sequence is an
    // encoded reference.
    record.SetU32(start + R::kCharacter, surface.characterOffset);
    record.SetU32(start + R::kKind, surface.kind);
    record.SetU32(start + R::kEventSequence, surface.eventSequence.Encode());
    record.SetU32(start + R::kSecondCharacter, surface.secondCharacterOffset);
    return start;
}

} // namespace archive
