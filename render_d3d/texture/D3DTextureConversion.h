#pragma once

#include "graphics/GammaTables.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gpu/GpuTypes.h"

#include <cstdint>
#include <span>

struct TextureSize {
    int32_t width;
    int32_t height;
};

// The texture size a device takes for an image: powers of two when it requires them, limited to its
// maximum (256 when it reports none), then square when it requires that.
TextureSize AdjustTextureSize(const platform::GpuTextureCaps& caps, int32_t width, int32_t height);

// What ChooseTextureFormat looks for and what it found.
struct TextureFormatRequest {
    uint32_t bitCount;
    uint32_t alphaWanted;
    uint32_t found;
    platform::GpuTextureFormat format;
};

// Takes the first format of at least 16 bits with exactly the requested bit count that has alpha exactly
// when alpha is wanted.
void ChooseTextureFormat(std::span<const platform::GpuTextureFormat> formats, TextureFormatRequest& request);

// Where a channel mask puts an 8-bit value: its lowest bit, and how many low bits of the value it drops.
struct ChannelPlacement {
    int32_t shift;
    int32_t loss;
};
ChannelPlacement PlaceChannel(uint32_t mask);

// Texels by alpha: clear below 55, opaque above 200, semi-transparent in between.
struct AlphaCensus {
    int64_t clear = 0;
    int64_t semi = 0;
    int64_t opaque = 0;
};

// Writes the source texels (bytes red, green, blue, alpha, row by row, image width x height of them) into
// the image in its format, the colours through the gamma tables; counts their alpha classes.
AlphaCensus ConvertTexels(const uint8_t* texels, const GammaTables& gamma, platform::GpuImage& image);

// Mostly fully clear and fully opaque texels: more than 15 % of each and under 10 % semi-transparent.
bool IsCutOut(const AlphaCensus& census);
