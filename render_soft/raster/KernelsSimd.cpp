/*
 * Picks SSE2 lanes on x86-64 and NEON lanes on 64-bit ARM, builds their kernel table once, and
 * returns null elsewhere, so callers must test the pointer.
 */
#include "render_soft/raster/KernelSets.h"
#include "render_soft/raster/KernelTemplates.h"

#if defined(__x86_64__)
#include "render_soft/raster/LanesSse2.h"
namespace raster {
using SimdLanes = Sse2Lanes;
}
#elif defined(__aarch64__)
#include "render_soft/raster/LanesNeon.h"
namespace raster {
using SimdLanes = NeonLanes;
}
#endif

namespace raster {

const SpanKernels* SimdKernels() {
#if defined(__x86_64__) || defined(__aarch64__)
    static const SpanKernels kernels = MakeSpanKernels<SimdLanes>();
    return &kernels;
#else
    return nullptr;
#endif
}

} // namespace raster
