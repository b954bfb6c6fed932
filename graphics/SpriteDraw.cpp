/*
 * Converts a placed 2D image to a software rectangle: the texel extent first, which may reject it,
 * then the pixel edges and the raised colour.
 */
#include "graphics/SpriteDraw.h"

#include "graphics/sprite/VirtualScreen.h"
#include "graphics/system3d/Truncate.h"

#include <algorithm>

namespace {

uint32_t GlyphChannel(uint32_t colour, int shift) {
    const auto c = static_cast<int32_t>((colour >> shift) & 0xFF);
    // 128 gives 192; 200 gives 300, which is held to 255 and cut to 248.
    return static_cast<uint32_t>(std::min(c + c / 2, 255) & 0xF8) << shift;
}

uint32_t SoftwareColour(const SpriteDraw& draw) {
    if (draw.kind == SpriteDrawKind::Sprite) {
        return draw.colour + draw.colour / 2;
    }
    return GlyphChannel(draw.colour, 16) | GlyphChannel(draw.colour, 8) | GlyphChannel(draw.colour, 0);
}

int32_t Scaled(int32_t size, float fraction) {
    return TruncateToInt32(static_cast<float>(size) * fraction);
}

} // namespace

std::optional<SpriteRect> SoftwareSpriteRect(const SpriteDraw& draw) {
    const int32_t texelsU = Scaled(draw.texelWidth, draw.uRight);
    const int32_t texelsV = Scaled(draw.texelHeight, draw.vBottom);
    // Rejecting zero here also keeps texels - 1 below from going negative.
    if (texelsU < 1 || texelsV < 1) {
        return std::nullopt;
    }
    const int32_t cropLeft = Scaled(draw.width, draw.uLeft);
    const int32_t cropTop = Scaled(draw.height, draw.vTop);
    const int32_t left = SaturatingAdd(draw.x, cropLeft);
    const int32_t top = SaturatingAdd(draw.y, cropTop);
    // Subtracting before truncating keeps the fraction that cropLeft dropped: a width of 101 shown
    // from 0.5 to 1 has cropLeft 50 and is 51 pixels wide.
    const int32_t right = SaturatingAdd(
        left, TruncateToInt32(static_cast<float>(draw.width) * draw.uRight - static_cast<float>(cropLeft)));
    const int32_t bottom = SaturatingAdd(
        top, TruncateToInt32(static_cast<float>(draw.height) * draw.vBottom - static_cast<float>(cropTop)));
    // The last texel is inclusive and must fit 16 bits, so larger values stop at 65535.
    const auto last = [](int32_t texels) { return static_cast<uint16_t>(std::min(texels - 1, 0xFFFF)); };
    return SpriteRect{left,          top, right, bottom, last(texelsU), last(texelsV), SoftwareColour(draw),
                      draw.textureId};
}
