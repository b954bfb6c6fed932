/*
 * Turns a blend mode, and for textured triangles the texture's clear and opaque flags, into a span
 * mode, then into the routine that draws one row in that mode. Each routine runs the kernel stored
 * under its mode in state.kernels, so the caller's choice fixes the mode while the state fixes the
 * kernel set. The edges, row and targets reach the kernel through the state alone.
 */
#include "render_soft/raster/Spans.h"

#include "render_soft/raster/Primitives.h"
#include <algorithm>

namespace {

template <SpanMode kMode>
void RunSpan(SoftRasterState& state) {
    state.kernels->span[static_cast<int>(kMode)](state);
}

} // namespace

void SpanG3Opaque(SoftRasterState& state) {
    RunSpan<SpanMode::G3Opaque>(state);
}
void SpanG3Add(SoftRasterState& state) {
    RunSpan<SpanMode::G3Add>(state);
}
void SpanG3Half(SoftRasterState& state) {
    RunSpan<SpanMode::G3Half>(state);
}
void SpanGT3Opaque(SoftRasterState& state) {
    RunSpan<SpanMode::GT3Opaque>(state);
}
void SpanGT3Keyed(SoftRasterState& state) {
    RunSpan<SpanMode::GT3Keyed>(state);
}
void SpanGT3Add(SoftRasterState& state) {
    RunSpan<SpanMode::GT3Add>(state);
}
void SpanGT3Subtract(SoftRasterState& state) {
    RunSpan<SpanMode::GT3Subtract>(state);
}
void SpanGT3Half(SoftRasterState& state) {
    RunSpan<SpanMode::GT3Half>(state);
}
void SpanGT3PerTexel(SoftRasterState& state) {
    RunSpan<SpanMode::GT3PerTexel>(state);
}

// Subtract has no case of its own, so untextured triangles that ask for it are drawn opaque.
SpanMode ChooseG3Mode(BlendMode blendMode) {
    switch (blendMode) {
    case BlendMode::Half:
        return SpanMode::G3Half;
    case BlendMode::Add:
        return SpanMode::G3Add;
    default:
        return SpanMode::G3Opaque;
    }
}

SpanMode ChooseGT3Mode(BlendMode blendMode, const TextureEntry& texture) {
    switch (blendMode) {
    case BlendMode::Half:
        // Plain half blending needs both flags zero; hasOpaque 1 with hasClear 0, say, already
        // selects GT3PerTexel.
        return texture.hasOpaque == 0 && texture.hasClear == 0 ? SpanMode::GT3Half : SpanMode::GT3PerTexel;
    case BlendMode::Add:
        return SpanMode::GT3Add;
    case BlendMode::Subtract:
        return SpanMode::GT3Subtract;
    case BlendMode::Opaque:
        return texture.hasClear != 0 ? SpanMode::GT3Keyed : SpanMode::GT3Opaque;
    default:
        return SpanMode::GT3Opaque;
    }
}

namespace {

// Indexed by the value of SpanMode, so the entries must stay in the enum's order; a mode missing
// at the end would leave a null pointer to be called.
constexpr SpanRoutine kSpanRoutines[kSpanModeCount] = {&SpanG3Opaque,    &SpanG3Add,    &SpanG3Half,
                                                       &SpanGT3Opaque,   &SpanGT3Keyed, &SpanGT3Add,
                                                       &SpanGT3Subtract, &SpanGT3Half,  &SpanGT3PerTexel};

} // namespace

SpanRoutine ChooseG3Span(BlendMode blendMode) {
    return kSpanRoutines[static_cast<int>(ChooseG3Mode(blendMode))];
}

SpanRoutine ChooseGT3Span(BlendMode blendMode, const TextureEntry& texture) {
    return kSpanRoutines[static_cast<int>(ChooseGT3Mode(blendMode, texture))];
}
