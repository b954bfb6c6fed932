#pragma once

// The set-up shared by every span kernel: the horizontal clip, the gradients across the span and the walk
// down a section's rows. Included by the files that instantiate a kernel set (the AVX2 one inside an unnamed
// namespace, so that none of its code is shared with the baseline files) and by the band rasterizer, which
// advances edges past the rows outside its band.

#include "render_soft/raster/Reciprocals.h"
#include "render_soft/raster/Spans.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace raster {

// The texel of pixel k of a span is at column (u + k du) >> 23 and row (v + k dv) >> 23, sums modulo 2^32,
// each clamped to the texture unless the caller knows it lies inside.
struct TexelWalk {
    const uint16_t* texels;
    size_t width;
    uint32_t lastColumn;
    uint32_t lastRow;
    uint32_t u;
    uint32_t v;
    uint32_t du;
    uint32_t dv;

    // The texel of the next pixel.
    template <bool kClamp>
    uint16_t Next() {
        size_t column = u >> 23;
        size_t row = v >> 23;
        if constexpr (kClamp) {
            column = std::min<size_t>(column, lastColumn);
            row = std::min<size_t>(row, lastRow);
        }
        u += du;
        v += dv;
        return texels[row * width + column];
    }
};

// One row of one primitive, clipped to the frame buffer and ready to blend.
struct SpanJob {
    uint16_t* dest;         // first pixel of the row segment
    int32_t count;          // pixels to write
    int32_t x;              // frame-buffer column of the first pixel
    int32_t y;              // frame-buffer row
    uint16_t colour[3];     // red, green, blue at the first pixel, 5.11 fixed point
    uint16_t colourStep[3]; // change per pixel, added modulo 2^16
    TexelWalk texels;       // textured spans only
};

// h = (cB >> 1) - (cA >> 1); s = 2 floor(h x r16 / 65536), a negative s raised by 2 but not above 0.
inline uint16_t ColourStep(uint16_t a, uint16_t b, int32_t r16) {
    const int32_t h = (b >> 1) - (a >> 1);
    int32_t step = 2 * ((h * r16) >> 16);
    if (step < 0) {
        step = std::min(step + 2, 0);
    }
    return static_cast<uint16_t>(step);
}

// floor(delta x r / 2^32), a negative step raised by 2 but not above 0. The difference is taken in 64 bits:
// for textures up to 256 texels it equals the 32-bit one, beyond that the 32-bit one would wrap.
inline uint32_t TexelStep(uint32_t a, uint32_t b, uint32_t r) {
    const int64_t delta = int64_t{b} - int64_t{a};
    int64_t step = (delta * int64_t{r}) >> 32;
    if (step < 0) {
        step = std::min<int64_t>(step + 2, 0);
    }
    return static_cast<uint32_t>(step);
}

// Whether an untextured span, or the texture of a textured one, can be drawn.
inline bool TextureDrawable(const SoftRasterState& state, bool textured) {
    return !textured || (state.texture != nullptr && state.texture->HasTexels());
}

// Whether the row lies in the frame buffer and TextureDrawable holds.
inline bool SpanDrawable(const SoftRasterState& state, bool textured) {
    return state.row >= 0 && state.row < FrameHeight(state.frameSize) && TextureDrawable(state, textured);
}

// Fills the job for row state.row between edge A and edge B, SpanDrawable being known to hold; false when
// the span draws nothing.
[[gnu::always_inline]] inline bool PrepareDrawableSpan(const SoftRasterState& state, bool textured,
                                                       SpanJob& job) {
    const int64_t width = FrameWidth(state.frameSize);
    const SoftRasterEdge& a = state.edgeA;
    const SoftRasterEdge& b = state.edgeB;
    int64_t left = a.x >> 16;
    int64_t right = b.x >> 16;
    if (left >= right || left >= width || right <= 0) {
        return false;
    }
    const int64_t n = right - left;
    const uint32_t r = n > 0xFFFFFFFF ? 0 : static_cast<uint32_t>(DivideTowardZero(0xFFFFFFFF, n));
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
    // The row below is written next, mostly near this span's start: its pixels are fetched meanwhile, so
    // that its stores need not wait for them.
    if (state.row + 1 < FrameHeight(state.frameSize)) {
        __builtin_prefetch(job.dest + width, 1);
    }
    if (textured) {
        const TextureEntry& texture = *state.texture;
        job.texels = {texture.texels.data(),
                      static_cast<size_t>(texture.width),
                      static_cast<uint32_t>(texture.width - 1),
                      static_cast<uint32_t>(texture.height - 1),
                      u,
                      v,
                      du,
                      dv};
    }
    return true;
}

// Whether start + k step (modulo 2^32) stays below limit for k = 0 .. count - 1 without wrapping, step
// read as signed: then no clamp to limit is needed on the way.
inline bool StaysBelow(uint32_t start, uint32_t step, int32_t count, uint64_t limit) {
    if (limit > 0xFFFFFFFF) {
        return true;
    }
    const int64_t end = int64_t{start} + int64_t{count - 1} * static_cast<int32_t>(step);
    return start < limit && end >= 0 && static_cast<uint64_t>(end) < limit;
}

// Moves the edge down by rows; the same as advancing it one row at a time.
inline void AdvanceEdge(SoftRasterEdge& edge, int64_t rows) {
    const uint64_t count = static_cast<uint64_t>(rows);
    edge.x += rows * edge.dx;
    edge.u = static_cast<uint32_t>(edge.u + count * edge.du);
    edge.v = static_cast<uint32_t>(edge.v + count * edge.dv);
    edge.red = static_cast<uint16_t>(edge.red + count * edge.dRed);
    edge.green = static_cast<uint16_t>(edge.green + count * edge.dGreen);
    edge.blue = static_cast<uint16_t>(edge.blue + count * edge.dBlue);
}

// Draws rows y0 up to, not including, y1 with drawSpan(state). Rows above the frame buffer are skipped in
// one step.
template <class DrawSpan>
void WalkRows(SoftRasterState& state, int32_t y0, int32_t y1, DrawSpan drawSpan) {
    const int32_t height = FrameHeight(state.frameSize);
    int64_t rows = int64_t{y1} - y0;
    if (y0 >= height || rows <= 0) {
        return;
    }
    int64_t y = y0;
    if (y < 0) {
        const int64_t skipped = std::min(rows, -y);
        AdvanceEdge(state.edgeA, skipped);
        AdvanceEdge(state.edgeB, skipped);
        rows -= skipped;
        y += skipped;
        if (rows == 0) {
            return;
        }
    }
    while (true) {
        state.row = static_cast<int32_t>(y);
        drawSpan(state);
        ++y;
        --rows;
        if (y == height) {
            return;
        }
        AdvanceEdge(state.edgeA, 1);
        AdvanceEdge(state.edgeB, 1);
        if (rows == 0) {
            return;
        }
    }
}

} // namespace raster
