/*
 * Turns billboards and sprites into records for Present to paint. A billboard becomes two textured
 * triangles in the bucket of its depth, and a sprite becomes one rectangle in the sprite list.
 * Positions and colours are reduced to the renderer's form here, and submissions that cannot be
 * drawn are refused before they are queued.
 */
#include "render_soft/frame/SoftFrame.h"

#include "foundation/util/Trace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// One bucket covers 16 units of depth: 800 falls into bucket 50, and 32752 or more ends in the
// last one, 2047.
constexpr float kBucketPerDepth = 0.0625f;

// trunc(value), saturated to the 32-bit range; false for NaN.
bool Truncate(float value, int32_t& out) {
    if (std::isnan(value)) {
        return false;
    }
    // 2^31 is exact as a float, while the largest int32_t is not. Converting a float outside the
    // range would be undefined, hence the saturation.
    constexpr float kLimit = 2147483648.0f;
    if (value >= kLimit) {
        out = std::numeric_limits<int32_t>::max();
    } else if (value <= -kLimit) {
        out = std::numeric_limits<int32_t>::min();
    } else {
        out = static_cast<int32_t>(value);
    }
    return true;
}

// Keeps the top five bits of each channel, with red highest: red 255, green 130, blue 7 gives
// 0xF88000.
uint32_t CornerColour(const BillBoardCorner& corner) {
    return (uint32_t{corner.red} & 0xF8) << 16 | (uint32_t{corner.green} & 0xF8) << 8 |
           (uint32_t{corner.blue} & 0xF8);
}

} // namespace

void CSoftFrame::SubmitBillboards(const BillboardQuad* quad) {
    if (quad == nullptr) {
        return;
    }
    int32_t bucket = 0;
    GT3Vertex corners[4];
    bool finite = Truncate(quad->depth * kBucketPerDepth, bucket);
    for (int i = 0; i < 4 && finite; ++i) {
        const BillBoardCorner& corner = quad->corners[i];
        GT3Vertex& vertex = corners[i];
        // One NaN, here or in the depth, ends the loop and refuses the whole quad.
        finite = Truncate(corner.x, vertex.x) && Truncate(corner.y, vertex.y);
        // Corners arrive in display coordinates, so a smaller frame halves them. The shift rounds
        // down: 301 becomes 150 and -3 becomes -2.
        if (FrameWidth(frameSize_) < kDisplayWidth) {
            vertex.x >>= 1;
        }
        if (FrameHeight(frameSize_) < kDisplayHeight) {
            vertex.y >>= 1;
        }
        vertex.colour = CornerColour(corner);
    }
    if (!finite || textureTable_.Find(quad->textureId) == nullptr) {
        TraceFormat("CSoftFrame::SubmitBillboards: quad with texture %u refused\n",
                    unsigned{quad->textureId});
        return;
    }
    // Depths outside the table land in the nearest or farthest bucket, so the inserts below cannot
    // be refused.
    bucket = std::clamp(bucket, 0, OrderingTable::kBucketCount - 1);

    const auto at = [&](int corner, uint16_t u, uint16_t v) {
        GT3Vertex vertex = corners[corner];
        vertex.u = u;
        vertex.v = v;
        return vertex;
    };
    const BlendMode blendMode = BlendModeOfSelector(quad->blend);
    // The triangles share the edge from corner 1, at texture position (0, 0), to corner 2, at
    // (255, 255). PaintScene scales these positions to the texture's size.
    const GT3Primitive first{{at(1, 0, 0), at(2, 255, 255), at(0, 0, 255)}, quad->textureId, blendMode, 1};
    const GT3Primitive second{{at(1, 0, 0), at(3, 255, 0), at(2, 255, 255)}, quad->textureId, blendMode, 1};
    orderingTable_.InsertGT3(bucket, first);
    orderingTable_.InsertGT3(bucket, second);
}

void CSoftFrame::SubmitSprite(const SpriteDraw& sprite) {
    // A sprite without a software form is dropped silently.
    if (const std::optional<SpriteRect> rect = SoftwareSpriteRect(sprite)) {
        SubmitSprite(*rect);
    }
}

void CSoftFrame::SubmitSprite(const SpriteRect& sprite) {
    // Only the row must exist now. Whether it holds texels is checked when painting, so a texture
    // may still be uploaded in between.
    if (textureTable_.Find(sprite.textureId) == nullptr) {
        TraceFormat("CSoftFrame::SubmitSprite: sprite with texture %u refused\n", unsigned{sprite.textureId});
        return;
    }
    const uint32_t c = sprite.colour;
    // Corners run top left, top right, bottom left, bottom right, the order in which PaintScene
    // passes them on.
    const SpritePrimitive record{{{sprite.left, sprite.top, c, 0, 0},
                                  {sprite.right, sprite.top, c, sprite.lastU, 0},
                                  {sprite.left, sprite.bottom, c, 0, sprite.lastV},
                                  {sprite.right, sprite.bottom, c, sprite.lastU, sprite.lastV}},
                                 sprite.textureId,
                                 0};
    AppendRecord(spriteList_, record);
}
