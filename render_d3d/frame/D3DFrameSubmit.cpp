/*
 * Turns what the game submits into records that EndScene draws later. Opaque untextured surfaces
 * go on their own list, opaque quads into the extra bucket, and blended work into a bucket chosen
 * by depth, where a larger index is farther away. Sprites are passed on to their texture. When no
 * record can be allocated, the submission is dropped.
 */
#include "foundation/util/Trace.h"
#include "graphics/mesh/Surface.h"
#include "graphics/system3d/Truncate.h"
#include "render_d3d/frame/D3DFrame.h"
#include "render_d3d/texture/D3DTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr int32_t kLastBucket = CD3DFrame::kBucketCount - 1;
constexpr int32_t kBucketsPerBias = 5;
// Larger images are refused: no texture of the game comes near it.
constexpr uint32_t kLargestTextureSide = 4096;

} // namespace

BillboardQuad* CD3DFrame::AllocRenderHeap(int32_t count) {
    if (count < 0) {
        TraceFormat("CD3DFrame::AllocRenderHeap: %d quads refused\n", count);
        return nullptr;
    }
    void* memory = AllocHeap(sizeof(BillboardQuad) * static_cast<size_t>(count));
    if (!memory) {
        return nullptr;
    }
    auto* quads = static_cast<BillboardQuad*>(memory);
    // AllocHeap hands out raw memory, so the quads are constructed here, which also zeroes members
    // without a constructor or initialiser of their own.
    std::uninitialized_value_construct_n(quads, count);
    return quads;
}

void CD3DFrame::SubmitBillboards(const BillboardQuad* quad) {
    if (!quad) {
        return;
    }
    // The quad's depth along the view, projected as the device projects it.
    const float z =
        quad->depth > 0.0f ? projectionMatrix_.m[10] + projectionMatrix_.m[14] / quad->depth : quad->depth;
    // Written as a negated comparison so that a NaN depth is refused along with zero and negative
    // ones. The finite test catches a tiny depth whose division overflows. For example, with
    // matrix terms 1.25 and -12.5, depth 10 gives z 0 and depth 50 gives z 1.
    if (!(quad->depth > 0.0f) || !std::isfinite(z)) {
        TraceFormat("CD3DFrame::SubmitBillboards: quad at depth %f refused\n",
                    static_cast<double>(quad->depth));
        return;
    }
    QuadRecord record{};
    for (int i = 0; i < 4; ++i) {
        const BillBoardCorner& from = quad->corners[i];
        record.corners[i] = {from.red, from.green, from.blue, from.unused, from.x, from.y};
    }
    record.z = z;
    record.textureId = quad->textureId;
    record.mode = BlendModeOfSelector(quad->blend);
    SubmitQuad(record);
}

void CD3DFrame::SubmitQuad(const QuadRecord& quad) {
    auto* ref = NewRecord<QuadRef>();
    if (!ref) {
        return;
    }
    ref->kind = DrawKind::Quad;
    ref->quad = quad;
    // Values above Opaque draw opaque, as in the software frame.
    ref->quad.mode = std::min(quad.mode, BlendMode::Opaque);
    // A z of 0.5 gives 2047.5 and so 2047 before the clamp. Values outside the range end up in the
    // first or last bucket instead of indexing past the array.
    const int32_t bucket = std::clamp(TruncateToInt32(quad.z * 4095.0f), 0, kLastBucket);
    PutInBucket(ref->quad.mode == BlendMode::Opaque ? kExtraBucket : bucket, ref);
}

void CD3DFrame::SubmitSprite(const SpriteDraw& sprite) {
    CD3DTexture* texture = GetTexture(sprite.textureId);
    if (!texture) {
        return;
    }
    // Sprites blend by source alpha; glyphs are drawn without blending, the alpha test cutting their clear
    // texels.
    const BlendMode mode = sprite.kind == SpriteDrawKind::Glyph ? BlendMode::Opaque : BlendMode::Half;
    // Unpacks red, green and blue from the low three bytes: 0xFF8000 becomes 255, 128, 0. The top
    // byte is ignored.
    texture->SubmitSprite(
        sprite.x, sprite.y, sprite.width, sprite.height, mode,
        static_cast<int32_t>((sprite.colour >> 16) & 0xFF), static_cast<int32_t>((sprite.colour >> 8) & 0xFF),
        static_cast<int32_t>(sprite.colour & 0xFF), sprite.vTop, sprite.vBottom, sprite.uLeft, sprite.uRight);
}

void CD3DFrame::UploadTexture(uint32_t id, uint32_t width, uint32_t height, uint32_t bitsPerTexel,
                              const uint8_t* texels, uint32_t flags) {
    if (!renderHeap_ || id >= kTextureCount || bitsPerTexel != 32 || !texels || width < 1 || height < 1 ||
        width > kLargestTextureSide || height > kLargestTextureSide) {
        TraceFormat("CD3DFrame::UploadTexture: texture %u (%ux%u, %u bits) refused\n", id, width, height,
                    bitsPerTexel);
        return;
    }
    // A texture uploaded again keeps its object, so that records queued on it stay valid.
    std::unique_ptr<CD3DTexture>& texture = textures_[id];
    if (!texture) {
        texture = std::make_unique<CD3DTexture>(*this);
    }
    texture->Upload(static_cast<int32_t>(width), static_cast<int32_t>(height), 32, texels,
                    flags != 0 ? 1 : 0);
    texture->SetId(id);
    // EndScene visits textures only up to this id, so without the update the lists of a higher one
    // would not be drawn. Gaps below it are allowed, since EndScene skips empty slots.
    highestTextureId_ = std::max(highestTextureId_, static_cast<int32_t>(id));
}

SurfaceDrawRecord* CD3DFrame::SubmitG3Surface(const C3DSurface& surface, const float world[16], float t,
                                              int32_t keyA, int32_t keyB, BlendMode mode) {
    auto* record = NewRecord<SurfaceDrawRecord>();
    if (!record) {
        return nullptr;
    }
    record->kind = DrawKind::UntexturedSurface;
    record->mode = mode;
    std::memcpy(record->world, world, sizeof record->world);
    record->t = t;
    record->keyA = keyA;
    record->keyB = keyB;
    // The matrix is copied but the surface is kept by pointer, so it must stay alive and in place
    // until EndScene has drawn the record.
    record->surface = &surface;
    if (mode == BlendMode::Opaque) {
        // Linking at the front draws the last submitted surface first. Depth writes are on in that
        // pass, so no sorting is needed.
        record->next = opaqueG3List_;
        opaqueG3List_ = record;
    } else {
        PutInBucket(SurfaceBucket(surface, world), record);
    }
    return record;
}

int32_t CD3DFrame::SurfaceBucket(const C3DSurface& surface, const float world[16]) const {
    const int16_t* centre = surface.Record().centre;
    float placed[3];
    for (int c = 0; c < 3; ++c) {
        placed[c] = static_cast<float>(centre[0]) * world[c] + static_cast<float>(centre[1]) * world[4 + c] +
                    static_cast<float>(centre[2]) * world[8 + c] + world[12 + c];
    }
    const float depth = (placed[0] - viewPosition.x) * viewForward.x +
                        (placed[1] - viewPosition.y) * viewForward.y +
                        (placed[2] - viewPosition.z) * viewForward.z;
    // Near to far maps onto 0 to 4095, and each step of bias moves the surface five buckets. With
    // near 100, far 10100 and depth 5100 the result is 2047, and a bias of 2 makes it 2057, which
    // is drawn earlier. The sum is 64 bits wide so that a large bias cannot overflow before the
    // clamp. The two distances must differ, as their difference is the divisor.
    const int64_t bucket =
        int64_t{kBucketsPerBias} * surface.GetOrderingBias() +
        TruncateToInt32(4095.0f * (depth - nearDistance_) / (farDistance_ - nearDistance_));
    return static_cast<int32_t>(std::clamp<int64_t>(bucket, 0, kLastBucket));
}
