#include "render_soft/raster/KernelSets.h"

#if defined(__x86_64__)
#include "render_soft/raster/Spans.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// This file is compiled with AVX2. The kernel headers are read inside an unnamed namespace, so that every
// inline function and template instantiated here has internal linkage: the linker can never take one of them
// for the baseline copy another file compiles from the same header.
namespace {
#include "render_soft/raster/KernelTemplates.h"
#include "render_soft/raster/LanesAvx2.h"

SpanKernels MakeAvx2Kernels() {
    return raster::MakeSpanKernels<raster::Avx2Lanes>();
}

} // namespace

namespace raster {

const SpanKernels& Avx2KernelSet() {
    static const SpanKernels kernels = MakeAvx2Kernels();
    return kernels;
}

} // namespace raster
#endif
