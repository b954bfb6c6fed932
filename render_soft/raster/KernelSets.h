#pragma once

#include "render_soft/raster/SpanKernels.h"

namespace raster {

const SpanKernels& ScalarKernels();

// The SIMD kernels of this target; null where the target has none.
const SpanKernels* SimdKernels();

// The AVX2 kernels of x86-64 targets, compiled for AVX2: only for a processor that has it.
const SpanKernels& Avx2KernelSet();

// The AVX2 kernels where the target has them and the processor runs them; null otherwise.
const SpanKernels* Avx2Kernels();

} // namespace raster
