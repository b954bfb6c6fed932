#pragma once

#include "render_soft/raster/SpanKernels.h"

namespace raster {

const SpanKernels& ScalarKernels();

// The SIMD kernels of this target; null where the target has none.
const SpanKernels* SimdKernels();

} // namespace raster
