#include "render_soft/raster/Spans.h"

#include <algorithm>

namespace {

// h = (cB >> 1) - (cA >> 1); s = 2 floor(h x r16 / 65536), a negative s raised by 2 but not above 0.
uint16_t ColourStep(uint16_t a, uint16_t b, int32_t r16) {
    const int32_t h = (b >> 1) - (a >> 1);
    int32_t step = 2 * ((h * r16) >> 16);
    if (step < 0) {
        step = std::min(step + 2, 0);
    }
    return static_cast<uint16_t>(step);
}

// floor(delta x r / 2^32), a negative step raised by 2 but not above 0. The difference is taken in 64 bits:
// for textures up to 256 texels it equals the 32-bit one, beyond that the 32-bit one would wrap.
uint32_t TexelStep(uint32_t a, uint32_t b, uint32_t r) {
    const int64_t delta = int64_t{b} - int64_t{a};
    int64_t step = (delta * int64_t{r}) >> 32;
    if (step < 0) {
        step = std::min<int64_t>(step + 2, 0);
    }
    return static_cast<uint32_t>(step);
}

// Texel coordinates are clamped to the texture, so no read leaves it.
void GatherTexels(const TextureEntry& texture, uint32_t u, uint32_t v, uint32_t du, uint32_t dv,
                  int32_t count, uint16_t* out) {
    const uint32_t lastColumn = static_cast<uint32_t>(texture.width - 1);
    const uint32_t lastRow = static_cast<uint32_t>(texture.height - 1);
    const size_t width = static_cast<size_t>(texture.width);
    for (int32_t k = 0; k < count; ++k) {
        const size_t column = std::min(u >> 23, lastColumn);
        const size_t row = std::min(v >> 23, lastRow);
        out[k] = texture.texels[row * width + column];
        u += du;
        v += dv;
    }
}

// The common set-up of every span: horizontal clip, gradients, texel gathering.
bool PrepareSpan(SoftRasterState& state, bool textured, SpanJob& job) {
    const int64_t width = FrameWidth(state.frameSize);
    const SoftRasterEdge& a = state.edgeA;
    const SoftRasterEdge& b = state.edgeB;
    int64_t left = a.x >> 16;
    int64_t right = b.x >> 16;
    if (left >= right || left >= width || right <= 0) {
        return false;
    }
    if (state.row < 0 || state.row >= FrameHeight(state.frameSize)) {
        return false;
    }
    if (textured && (state.texture == nullptr || !state.texture->HasTexels())) {
        return false;
    }
    const int64_t n = right - left;
    const uint32_t r = n > 0xFFFFFFFF ? 0 : static_cast<uint32_t>(0xFFFFFFFFu / static_cast<uint64_t>(n));
    const int32_t r16 = static_cast<int16_t>(r >> 16);

    job.colour[0] = static_cast<uint16_t>(a.red & ~1);
    job.colour[1] = static_cast<uint16_t>(a.green & ~1);
    job.colour[2] = static_cast<uint16_t>(a.blue & ~1);
    job.colourStep[0] = ColourStep(a.red, b.red, r16);
    job.colourStep[1] = ColourStep(a.green, b.green, r16);
    job.colourStep[2] = ColourStep(a.blue, b.blue, r16);
    uint32_t u = a.u;
    uint32_t v = a.v;
    uint32_t du = 0;
    uint32_t dv = 0;
    if (textured && n >= 2) {
        du = TexelStep(a.u, b.u, r);
        dv = TexelStep(a.v, b.v, r);
    }

    if (left < 0) {
        const uint64_t skipped = static_cast<uint64_t>(-left);
        for (int channel = 0; channel < 3; ++channel) {
            job.colour[channel] =
                static_cast<uint16_t>(job.colour[channel] + skipped * job.colourStep[channel]);
        }
        u = static_cast<uint32_t>(u + skipped * du);
        v = static_cast<uint32_t>(v + skipped * dv);
        left = 0;
    }
    right = std::min(right, width);

    job.count = static_cast<int32_t>(right - left);
    job.x = static_cast<int32_t>(left);
    job.y = state.row;
    job.dest = state.frameBuffer + static_cast<size_t>(state.row) * static_cast<size_t>(width) +
               static_cast<size_t>(left);
    job.texels = nullptr;
    if (textured) {
        GatherTexels(*state.texture, u, v, du, dv, job.count, state.scratch.data());
        job.texels = state.scratch.data();
    }
    return true;
}

template <SpanMode kMode>
void RunSpan(SoftRasterState& state) {
    SpanJob job;
    if (PrepareSpan(state, IsTextured(kMode), job)) {
        state.kernels->blend[static_cast<int>(kMode)](job);
    }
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

SpanRoutine ChooseG3Span(BlendMode blendMode) {
    switch (blendMode) {
    case BlendMode::Half:
        return &SpanG3Half;
    case BlendMode::Add:
        return &SpanG3Add;
    default:
        return &SpanG3Opaque;
    }
}

SpanRoutine ChooseGT3Span(BlendMode blendMode, const TextureEntry& texture) {
    switch (blendMode) {
    case BlendMode::Half:
        return texture.hasOpaque == 0 && texture.hasClear == 0 ? &SpanGT3Half : &SpanGT3PerTexel;
    case BlendMode::Add:
        return &SpanGT3Add;
    case BlendMode::Subtract:
        return &SpanGT3Subtract;
    case BlendMode::Opaque:
        return texture.hasClear != 0 ? &SpanGT3Keyed : &SpanGT3Opaque;
    default:
        return &SpanGT3Opaque;
    }
}
