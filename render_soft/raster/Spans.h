#pragma once

#include "graphics/BlendMode.h"
#include "render_soft/raster/FrameSize.h"
#include "render_soft/raster/SpanKernels.h"
#include "render_soft/raster/TextureTable.h"

#include <cstdint>

// One edge of the section being walked. x is held in 64 bits so that vertices far off screen neither
// overflow the set-up nor the walk; every value a 32-bit edge can hold keeps its exact meaning.
struct SoftRasterEdge {
    int64_t x = 0;    // 16.16 column on the current row
    uint32_t u = 0;   // 9.23 texel column
    uint32_t v = 0;   // 9.23 texel row
    uint16_t red = 0; // 5.11 colour channels
    uint16_t green = 0;
    uint16_t blue = 0;
    int64_t dx = 0;  // 16.16 per row
    uint32_t du = 0; // 9.23 per row, added modulo 2^32
    uint32_t dv = 0;
    uint16_t dRed = 0; // 5.11 per row, added modulo 2^16
    uint16_t dGreen = 0;
    uint16_t dBlue = 0;
};

struct SoftRasterState;

// Draws row state.row between edge A (left) and edge B (right).
using SpanRoutine = void (*)(SoftRasterState& state);

struct SoftRasterState {
    SoftRasterEdge edgeA;
    SoftRasterEdge edgeB;
    int32_t row = 0;
    SpanMode mode = SpanMode::G3Opaque;                   // the span kernel a triangle's rows use
    uint16_t* frameBuffer = nullptr;                      // rows of FrameWidth(frameSize) pixels
    SoftFrameSize frameSize = SoftFrameSize::Size640x480; // its width is the clip width
    const TextureEntry* texture = nullptr;                // textured spans draw nothing without texels
    const SpanKernels* kernels = &KernelsFor(StartupSpanPath());
};

void SpanG3Opaque(SoftRasterState& state);
void SpanG3Add(SoftRasterState& state);
void SpanG3Half(SoftRasterState& state);
void SpanGT3Opaque(SoftRasterState& state);
void SpanGT3Keyed(SoftRasterState& state);
void SpanGT3Add(SoftRasterState& state);
void SpanGT3Subtract(SoftRasterState& state);
void SpanGT3Half(SoftRasterState& state);
void SpanGT3PerTexel(SoftRasterState& state);

SpanMode ChooseG3Mode(BlendMode blendMode);
SpanMode ChooseGT3Mode(BlendMode blendMode, const TextureEntry& texture);
// The span routine of the chosen mode.
SpanRoutine ChooseG3Span(BlendMode blendMode);
SpanRoutine ChooseGT3Span(BlendMode blendMode, const TextureEntry& texture);
