#pragma once

#include <cstdint>

namespace platform {

// Blend factors of the source and the destination colour.
enum class GpuBlendFactor { Zero, One, SourceAlpha, InverseSourceAlpha, InverseSourceColour };

// Which triangles are dropped: none, or those whose corners run clockwise or counter-clockwise on screen.
enum class GpuCullMode { None, Clockwise, CounterClockwise };

// Model-space vertices of the vertex buffers, transformed by world, view and projection. Colours are
// 0xAARRGGBB.
struct GpuColourVertex {
    float x, y, z;
    std::uint32_t diffuse;
};

struct GpuTexturedVertex {
    float x, y, z;
    std::uint32_t diffuse;
    float u, v;
};

// A pre-transformed vertex: x, y in pixels of the render target with pixel centres on whole numbers, z
// depth 0 (near) .. 1 (far), rhw the reciprocal of the view depth. The specular colour is not drawn.
struct GpuScreenVertex {
    float x, y, z, rhw;
    std::uint32_t diffuse;
    std::uint32_t specular;
    float u, v;
};

static_assert(sizeof(GpuColourVertex) == 16 && sizeof(GpuTexturedVertex) == 24 &&
              sizeof(GpuScreenVertex) == 32);

enum class GpuVertexFormat { Colour, Textured };

// Channel layout of a texture format: 16 or 32 bits per pixel, each channel a run of bits.
struct GpuTextureFormat {
    std::int32_t bitsPerPixel = 0;
    std::uint32_t alphaMask = 0;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;

    friend bool operator==(const GpuTextureFormat&, const GpuTextureFormat&) = default;
};

// A depth-buffer format: its bits per pixel, stencil bits included.
struct GpuDepthFormat {
    std::int32_t bits = 0;
    std::int32_t stencilBits = 0;

    friend bool operator==(const GpuDepthFormat&, const GpuDepthFormat&) = default;
};

// What the device requires of texture sizes; a maximum of 0 means none is reported.
struct GpuTextureCaps {
    bool powerOfTwo = false;
    bool square = false;
    std::int32_t maxWidth = 0;
    std::int32_t maxHeight = 0;
};

} // namespace platform
