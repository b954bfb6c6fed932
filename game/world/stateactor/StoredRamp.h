#pragma once

#include "foundation/util/ByteView.h"
#include "graphics/PhaseRamp.h"
#include "graphics/PhaseRampRecord.h"

#include <cstddef>

// A wrapping ramp at phase 0 over the duration of the ramp stored at the offset; its other fields are not
// taken.
inline CPhaseRamp StoredRamp(ByteView r, size_t offset) {
    CPhaseRamp ramp;
    ramp.Init(r.F32(offset + kPhaseRampDurationOffset), 0.0f);
    return ramp;
}
