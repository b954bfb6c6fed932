#include "render_soft/raster/SpanKernels.h"
#include "render_soft/raster/KernelSets.h"

bool SpanPathExists(SpanPath path) {
    return path == SpanPath::Scalar || raster::SimdKernels() != nullptr;
}

SpanPath StartupSpanPath() {
    static const SpanPath path = SpanPathExists(SpanPath::Simd) ? SpanPath::Simd : SpanPath::Scalar;
    return path;
}

const SpanKernels& KernelsFor(SpanPath path) {
    if (path == SpanPath::Simd && raster::SimdKernels() != nullptr) {
        return *raster::SimdKernels();
    }
    return raster::ScalarKernels();
}
