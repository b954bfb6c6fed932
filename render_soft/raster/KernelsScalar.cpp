/*
 * Builds the one-lane kernel table on the first call and returns that same table afterwards.
 */
#include "render_soft/raster/KernelSets.h"
#include "render_soft/raster/KernelTemplates.h"
#include "render_soft/raster/LanesScalar.h"

namespace raster {

const SpanKernels& ScalarKernels() {
    static const SpanKernels kernels = MakeSpanKernels<ScalarLanes>();
    return kernels;
}

} // namespace raster
