/*
 * Maps a span path to its kernel table, with null standing for a path this build or processor
 * lacks. The listing, the start-up choice and the lookup all rest on that one mapping.
 */
#include "render_soft/raster/SpanKernels.h"
#include "render_soft/raster/KernelSets.h"

#include <initializer_list>

namespace raster {

const SpanKernels* Avx2Kernels() {
#if defined(__x86_64__)
    // The processor is asked on the first call; later calls reuse the answer.
    static const bool hasAvx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    if (hasAvx2) {
        return &Avx2KernelSet();
    }
#endif
    return nullptr;
}

} // namespace raster

namespace {

// Null where the path does not exist.
const SpanKernels* PathKernels(SpanPath path) {
    switch (path) {
    case SpanPath::Simd:
        return raster::SimdKernels();
    case SpanPath::Avx2:
        return raster::Avx2Kernels();
    case SpanPath::Scalar:
        break;
    }
    return &raster::ScalarKernels();
}

} // namespace

bool SpanPathExists(SpanPath path) {
    return PathKernels(path) != nullptr;
}

std::vector<SpanPath> ExistingSpanPaths() {
    std::vector<SpanPath> paths;
    for (SpanPath path : {SpanPath::Scalar, SpanPath::Simd, SpanPath::Avx2}) {
        if (SpanPathExists(path)) {
            paths.push_back(path);
        }
    }
    return paths;
}

SpanPath StartupSpanPath() {
    // The list is never empty, as the scalar path is always in it, and its last entry is the
    // widest path.
    static const SpanPath path = ExistingSpanPaths().back();
    return path;
}

const SpanKernels& KernelsFor(SpanPath path) {
    const SpanKernels* kernels = PathKernels(path);
    return kernels != nullptr ? *kernels : raster::ScalarKernels();
}
