/*
 * Builds a fixed-size record in which both ends are encoded references and the stiffness is a
 * float stored by its bit pattern.
 */
#include "tools/archive/MechanicsRecords.h"

#include "game/world/mechanics/MechanicConnectionRecord.h"

#include <bit>

namespace archive {

RecordBuilder MechanicConnectionRecord(Reference endpointA, Reference endpointB, float stiffness) {
    namespace layout = mechanic_connection_record;
    RecordBuilder record;
    // Bytes not set below stay zero.
    record.Zeros(layout::kSize);
    record.SetU32(layout::kEndpointAOffset, endpointA.Encode());
    record.SetU32(layout::kEndpointBOffset, endpointB.Encode());
    record.SetU32(layout::kStiffnessOffset, std::bit_cast<uint32_t>(stiffness));
    return record;
}

} // namespace archive
