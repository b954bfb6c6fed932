#pragma once

#include <cstdint>

// The pixel loops behind the spans and the present copy. Each exists as portable scalar code and, where the
// target has one, as SIMD code; both give the same bits for every input.

// One row of one primitive, clipped to the frame buffer and ready to blend.
struct SpanJob {
    uint16_t* dest;         // first pixel of the row segment
    const uint16_t* texels; // one gathered texel per pixel; null for untextured spans
    int32_t count;          // pixels to write
    int32_t x;              // frame-buffer column of the first pixel
    int32_t y;              // frame-buffer row
    uint16_t colour[3];     // red, green, blue at the first pixel, 5.11 fixed point
    uint16_t colourStep[3]; // change per pixel, added modulo 2^16
};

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

using BlendKernel = void (*)(const SpanJob& job);

// Converts one frame-buffer row into destCount pixels of a display line.
using CopyRowKernel = void (*)(uint16_t* dest, const uint16_t* source, int32_t destCount);

struct SpanKernels {
    BlendKernel blend[kSpanModeCount]; // indexed by SpanMode
    CopyRowKernel copyRow[2][2];       // [0 RGB555, 1 RGB565][0 one to one, 1 each pixel doubled across]
};

enum class SpanPath { Scalar, Simd };

// Whether the path is built for this target. The scalar path always exists.
bool SpanPathExists(SpanPath path);

// The path chosen once at start-up: SIMD where it exists, scalar otherwise.
SpanPath StartupSpanPath();

// The kernels of a path; a path that does not exist gives the scalar kernels.
const SpanKernels& KernelsFor(SpanPath path);
