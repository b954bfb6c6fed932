#pragma once

#include <cstdint>

// An axis-aligned textured rectangle of the 2D pass, in pixels of the 640 x 480 display: texel (0, 0) of
// the image sits at the top-left corner, texel (lastU, lastV) at the bottom-right one; every corner has the
// colour 0x00RRGGBB.
struct SpriteRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    uint16_t lastU;
    uint16_t lastV;
    uint32_t colour;
    uint16_t textureId;
};
