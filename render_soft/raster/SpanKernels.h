#pragma once

#include <cstdint>
#include <vector>

// The pixel loops behind the spans and the present copy. Each exists as portable scalar code and, where the
// target has one, as SIMD code; both give the same bits for every input.

struct SoftRasterState;

enum class SpanMode {
    G3Opaque,
    G3Add,
    G3Half,
    GT3Opaque,
    GT3Keyed,
    GT3Add,
    GT3Subtract,
    GT3Half,
    GT3PerTexel,
};
inline constexpr int kSpanModeCount = 9;

constexpr bool IsTextured(SpanMode mode) {
    return mode >= SpanMode::GT3Opaque;
}

// The ordered dither K, indexed by frame-buffer row and column, both modulo 4.
inline constexpr uint8_t DitherMatrix[4][4] = {{1, 3, 0, 2}, {0, 2, 1, 3}, {2, 0, 3, 1}, {3, 1, 2, 0}};

// Draws row state.row between the state's edges.
using SpanKernel = void (*)(SoftRasterState& state);
// Draws rows y0 up to, not including, y1, moving the edges down one row after each.
using RowsKernel = void (*)(SoftRasterState& state, int32_t y0, int32_t y1);

// Converts one frame-buffer row into destCount pixels of a display line.
using CopyRowKernel = void (*)(uint16_t* dest, const uint16_t* source, int32_t destCount);

struct SpanKernels {
    SpanKernel span[kSpanModeCount]; // indexed by SpanMode
    RowsKernel rows[kSpanModeCount];
    CopyRowKernel copyRow[2][2]; // [0 RGB555, 1 RGB565][0 one to one, 1 each pixel doubled across]
};

// Simd is the target's baseline vector set (SSE2 on x86-64, NEON on AArch64); Avx2 needs x86-64 and a
// processor with AVX2.
enum class SpanPath { Scalar, Simd, Avx2 };

// Whether the path is built for this target and runs on this processor. The scalar path always exists.
bool SpanPathExists(SpanPath path);

// The paths that exist, scalar first, then narrowest to widest.
std::vector<SpanPath> ExistingSpanPaths();

// The path chosen once at start-up: the widest that exists.
SpanPath StartupSpanPath();

// The kernels of a path; a path that does not exist gives the scalar kernels.
const SpanKernels& KernelsFor(SpanPath path);
