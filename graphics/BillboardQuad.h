#pragma once

#include <cstdint>
#include <type_traits>

// One camera-facing quad, projected by billboards and environment effects into pixels of the 640 x 480
// display (y downwards). Corner 0 is the texture's bottom left, 1 its top left, 2 its bottom right, 3 its
// top right.
struct BillBoardCorner {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t unused;
    float x;
    float y;
};

struct BillboardQuad {
    BillBoardCorner corners[4];
    float depth;        // depth key of the render frame
    uint16_t textureId; // row of the texture table
    uint16_t unused0;
    uint16_t blend; // blend selector, drawn with BlendModeOfSelector(blend)
    uint16_t unused1;
};

static_assert(sizeof(BillboardQuad) == 60 && std::is_trivially_copyable_v<BillboardQuad>);
