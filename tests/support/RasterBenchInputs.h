#pragma once

#include "render_soft/raster/Spans.h"
#include "render_soft/raster/TextureTable.h"

#include <cstdint>
#include <random>

// Inputs shared by the rasterizer benchmarks and tests.

inline const char* SpanPathName(SpanPath path) {
    switch (path) {
    case SpanPath::Simd:
        return "simd";
    case SpanPath::Avx2:
        return "avx2";
    case SpanPath::Scalar:
        break;
    }
    return "scalar";
}

// A 64 x 64 texture of random opaque texels.
inline TextureEntry OpaqueTexture() {
    std::mt19937 rng(2);
    TextureEntry texture;
    texture.width = 64;
    texture.height = 64;
    for (int i = 0; i < 64 * 64; ++i) {
        texture.texels.push_back(static_cast<uint16_t>((rng() & 0x7FFF) | 1));
    }
    texture.hasOpaque = 1;
    return texture;
}

// Edges for a span of width pixels from column left on row, with colour gradients and texel gradients
// across most of a 64 x 64 texture.
inline void SetGradientSpan(SoftRasterState& raster, int64_t left, int width, int row) {
    raster.edgeA = {};
    raster.edgeB = {};
    raster.edgeA.x = left * 65536;
    raster.edgeB.x = raster.edgeA.x + int64_t{width} * 65536;
    raster.edgeA.red = 0x1000;
    raster.edgeB.red = 0xF000;
    raster.edgeA.green = raster.edgeB.blue = 0x8000;
    raster.edgeB.u = 63u << 23;
    raster.edgeB.v = 40u << 23;
    raster.row = row;
}
