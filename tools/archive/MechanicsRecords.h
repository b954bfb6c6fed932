#pragma once

#include "tools/archive/RecordBuilder.h"

// Record builder of the mechanic connection (class id 10271).
namespace archive {

// A rope between the two end actors (both entries must come before the connection) with its stiffness.
RecordBuilder MechanicConnectionRecord(Reference endpointA, Reference endpointB, float stiffness);

} // namespace archive
