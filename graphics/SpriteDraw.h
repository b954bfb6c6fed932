#pragma once

#include "graphics/SpriteRect.h"

#include <cstdint>
#include <optional>

// What a 2D-pass image is: a sprite frame (ISprite) or a character of a font (FontGlyph). Each frame type
// draws the two in its own form.
enum class SpriteDrawKind { Sprite, Glyph };

// One image of the 2D pass as the sprite and font visuals place it. (x, y) is the top-left pixel of the
// whole image, aligned, and width x height its size in pixels; [uLeft, uRight] x [vTop, vBottom] is the part
// of it shown, in fractions of the image ((0, 0, 1, 1): all of it; glyphs always show all). The colour is
// the console colour 0xRRGGBB, 128 the full intensity of a channel: a sprite's word as its caller gave it,
// a glyph's three channels cut to their low bytes.
struct SpriteDraw {
    SpriteDrawKind kind;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    float uLeft;
    float vTop;
    float uRight;
    float vBottom;
    int32_t texelWidth;
    int32_t texelHeight;
    uint16_t textureId;
    uint32_t colour;
};

// The software frame's form: the rectangle of the part shown (its left edge at x + trunc(width x uLeft),
// trunc(width x uRight - trunc(width x uLeft)) pixels wide, likewise down), texels 0 to
// trunc(texelWidth x uRight) - 1 across and likewise down (the part's start does not move the texels), and
// the colour raised by half: a sprite's whole word gains half of itself (unsigned, so a channel's lowest bit
// spills into the channel below), a glyph's channels each gain half, at most 255, cut to 5 bits. Nothing when
// the part holds no texel.
std::optional<SpriteRect> SoftwareSpriteRect(const SpriteDraw& draw);
