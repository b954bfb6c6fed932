#pragma once

#include "graphics/BlendMode.h"

#include <cstdint>

// Screen-space records of the ordering table and the sprite list. Colours are 0x00RRGGBB; only the top five
// bits of each byte are drawn.

struct GT3Vertex {
    int32_t x;
    int32_t y;
    uint32_t colour;
    uint16_t u;
    uint16_t v;
};

struct G3Vertex {
    int32_t x;
    int32_t y;
    uint32_t colour;
};

struct GT3Primitive {
    GT3Vertex vertices[3];
    uint16_t textureId;
    BlendMode blendMode;
    uint16_t doubleSided;
};

struct G3Primitive {
    G3Vertex vertices[3];
    BlendMode blendMode;
    uint16_t doubleSided;
};

// Axis-aligned rectangle: top left, top right, bottom left, bottom right. The second 16-bit field is not
// drawn.
struct SpritePrimitive {
    GT3Vertex vertices[4];
    uint16_t textureId;
    uint16_t unused;
};
