/*
 * Holds a texture on the device together with the queues of what is drawn with it. Upload converts
 * the texels once and keeps the result, so that Bind can load it again after MarkForReload. During
 * a frame SubmitGT3Surface and SubmitSprite only record draws in memory taken from the frame;
 * DrawSingleList, DrawBatchedList and DrawSprite later replay them. Opaque surfaces wait on the
 * texture's own two lists, blended ones go to the frame's depth buckets and sprites to its overlay
 * list. The lists do not own their records and are cleared once drawn.
 */
#include "render_d3d/texture/D3DTexture.h"

#include "graphics/GammaTables.h"
#include "graphics/mesh/SurfaceRecord.h"
#include "graphics/system3d/Truncate.h"
#include "render_d3d/frame/D3DFrame.h"
#include "render_d3d/surface/D3DSurface.h"
#include "render_d3d/texture/D3DTextureConversion.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr int32_t kFullIntensity = 128;

// Rows 0-2 of the identity, bit for bit: the matrix only translates.
bool IsPureTranslation(const float world[16]) {
    // As the comparison is of bits, a -0.0 in the rotation also fails it, and the surface is then
    // just drawn singly.
    return std::memcmp(world, kIdentity, 12 * sizeof(float)) == 0;
}

// A console channel (128 = full intensity) as a colour byte.
uint32_t ColourByte(int32_t channel) {
    // 128 gives 255 and 64 gives 127.5, truncated to 127.
    const int32_t value = TruncateToInt32(static_cast<float>(channel) / 128.0f * 255.0f);
    return static_cast<uint32_t>(std::clamp(value, 0, 255));
}

} // namespace

CD3DTexture::CD3DTexture(CD3DFrame& frame) : frame_(frame) {}

CD3DTexture::~CD3DTexture() = default;

bool CD3DTexture::Upload(int32_t width, int32_t height, int32_t bitsPerPixel, const uint8_t* texels,
                         int32_t alphaWanted) {
    sourceWidth_ = width;
    sourceHeight_ = height;
    reloadNeeded_ = false;
    platform::GpuDevice& device = *frame_.GetDevice();
    const TextureSize size = AdjustTextureSize(device.TextureCaps(), width, height);
    TextureFormatRequest request{
        static_cast<uint32_t>(bitsPerPixel), static_cast<uint32_t>(alphaWanted), 0, {}};
    ChooseTextureFormat(device.TextureFormats(), request);
    // When no format matches the requested depth, a 16-bit one is tried before giving up.
    if (!request.found) {
        request.bitCount = 16;
        ChooseTextureFormat(device.TextureFormats(), request);
    }
    if (!request.found) {
        // The steps below use their results unchecked, which relies on FatalError not returning.
        frame_.FatalError("Could not find good texture format!");
    }
    textureSurface_ = device.CreateTexture(size.width, size.height, request.format);
    if (!textureSurface_) {
        frame_.FatalError("Could not create surface for texture data!");
    }
    // This copy stays in memory with the size and format of the device texture, so Bind can reload
    // it without the original texels.
    sourceSurface_ = platform::GpuImage::Create(size.width, size.height, request.format);
    if (!sourceSurface_) {
        frame_.FatalError("Could not create surface for texture upload!");
    }
    width_ = size.width;
    height_ = size.height;
    // The texels are converted at their own size first and then stretched, since the device may
    // need other dimensions than the source has.
    const std::unique_ptr<platform::GpuImage> temporary =
        platform::GpuImage::Create(width, height, request.format);
    if (!temporary) {
        frame_.FatalError("Could not create temporary surface for texture upload!");
    }
    // Whether the texture counts as cut-out is decided from the converted texels; SubmitGT3Surface
    // uses it to choose the bucket.
    cutOut_ = ::IsCutOut(ConvertTexels(texels, GetGammaTables(), *temporary));
    sourceSurface_->StretchFrom(*temporary);
    if (!textureSurface_->Load(*sourceSurface_)) {
        frame_.FatalError("Could not upload texture!");
    }
    return true;
}

void CD3DTexture::Bind() {
    // The reload waits until the texture is next used, so a marked texture that is not drawn costs
    // nothing.
    if (reloadNeeded_) {
        if (!textureSurface_->Load(*sourceSurface_)) {
            frame_.FatalError("Could not upload texture!");
        }
        reloadNeeded_ = false;
    }
    frame_.GetDevice()->SetTexture(textureSurface_.get());
    frame_.CountTextureChange();
}

void CD3DTexture::SubmitGT3Surface(const C3DSurface& surface, const float world[16], float t, int32_t keyA,
                                   int32_t keyB, BlendMode mode) {
    // Opaque surfaces can be grouped by texture, while blended ones go to the depth buckets.
    if (mode == BlendMode::Opaque) {
        // NewRecord may give null, and the surface is then left out of this frame.
        auto* record = frame_.NewRecord<OpaqueGT3Record>();
        if (!record) {
            return;
        }
        record->surface = &surface;
        std::memcpy(record->world, world, sizeof record->world);
        record->t = t;
        record->keyA = keyA;
        record->keyB = keyB;
        record->mode = mode;
        const SurfaceRecord& stored = surface.Record();
        // A batch shares one world matrix and one cull mode, so only single-sided surfaces that
        // are merely moved can join. The index limit of 3000 admits at most 1000 triangles.
        const bool batched = IsPureTranslation(world) && (stored.flags & kSurfaceDoubleSided) == 0 &&
                             3 * stored.triangleCount <= kBatchIndices;
        OpaqueGT3Record*& list = batched ? batchList_ : singleList_;
        // Records are pushed at the head, so the list is drawn in reverse order of submission.
        record->next = list;
        list = record;
        return;
    }
    auto* record = frame_.NewRecord<SurfaceDrawRecord>();
    if (!record) {
        return;
    }
    record->kind = DrawKind::TexturedSurface;
    record->mode = mode;
    std::memcpy(record->world, world, sizeof record->world);
    record->t = t;
    record->keyA = keyA;
    record->keyB = keyB;
    record->surface = &surface;
    // A bucket mixes surfaces of different textures, so the record has to carry the texture's id.
    record->textureId = id_;
    frame_.PutInBucket(mode == BlendMode::Half && cutOut_ ? CD3DFrame::kExtraBucket
                                                          : frame_.SurfaceBucket(surface, world),
                       record);
}

void CD3DTexture::EmptyLists() {
    singleList_ = nullptr;
    batchList_ = nullptr;
}

void CD3DTexture::DrawSingleList() {
    // The list is dropped even when nothing can be drawn, so that its records are not drawn in a
    // later frame.
    if (!frame_.IsReady()) {
        singleList_ = nullptr;
        return;
    }
    if (!singleList_) {
        return;
    }
    Bind();
    for (const OpaqueGT3Record* record = singleList_; record; record = record->next) {
        platform::GpuTexturedVertex* vertices = frame_.LockGT3();
        // Without a vertex buffer the rest of the list is given up for this frame.
        if (!vertices) {
            break;
        }
        // Must come before DrawIndexed, which reads the world matrix back from the frame to work
        // out the darkening.
        frame_.SetWorldMatrix(record->world);
        static_cast<const CD3DSurfaceGT3*>(record->surface)
            ->DrawIndexed(vertices, frame_, record->t, record->keyA, record->keyB);
    }
    singleList_ = nullptr;
}

void CD3DTexture::DrawBatchedList() {
    if (!frame_.IsReady()) {
        batchList_ = nullptr;
        return;
    }
    if (!batchList_) {
        return;
    }
    // FillBatch adds each surface's position to its vertices, so the device must not move them
    // again. It also has to be set before the filling, which computes depth with it.
    frame_.SetWorldMatrix(kIdentity);
    Bind();
    frame_.GetDevice()->SetCullMode(platform::GpuCullMode::Clockwise);
    platform::GpuTexturedVertex* vertices = frame_.LockGT3();
    uint16_t* indices = frame_.IndexScratch(kBatchIndices);
    int32_t vertexBase = 0;
    int32_t indexBase = 0;
    const OpaqueGT3Record* record = batchList_;
    while (vertices && record) {
        const SurfaceRecord& stored = record->surface->Record();
        // With 900 vertices in the batch, a surface of 200 exceeds the 124 left, so the batch is
        // drawn first. The test for vertexBase > 0 lets a surface of more than 1024 vertices into
        // an empty batch; without it the loop would never get past that surface.
        if (vertexBase > 0 && (stored.vertexCount > kBatchVertices - vertexBase ||
                               3 * stored.triangleCount > kBatchIndices - indexBase)) {
            frame_.DrawIndexedGT3(indices, vertexBase, indexBase);
            vertexBase = 0;
            indexBase = 0;
            vertices = frame_.LockGT3();
            // The record has not been advanced, so the same surface is tried again with the new
            // buffer.
            continue;
        }
        // Indices are written from indexBase on and already include vertexBase, so the whole batch
        // can go out in one draw.
        static_cast<const CD3DSurfaceGT3*>(record->surface)
            ->FillBatch(vertices, indices + indexBase, vertexBase, record->world, frame_, record->t,
                        record->keyA, record->keyB);
        vertexBase += stored.vertexCount;
        indexBase += 3 * stored.triangleCount;
        record = record->next;
    }
    // The last batch is still pending here. A buffer that received no vertices is unlocked instead
    // of drawn.
    if (vertices) {
        if (vertexBase > 0) {
            frame_.DrawIndexedGT3(indices, vertexBase, indexBase);
        } else {
            frame_.UnlockGT3();
        }
    }
    batchList_ = nullptr;
}

void CD3DTexture::SubmitSprite(int32_t x, int32_t y, int32_t w, int32_t h, BlendMode mode, int32_t red,
                               int32_t green, int32_t blue, float vTop, float vBottom, float uLeft,
                               float uRight) {
    auto* record = frame_.NewRecord<SpriteRecord>();
    if (!record) {
        return;
    }
    // Both colours start with alpha 255, and the loop fills in red, green and blue at shifts 16, 8
    // and 0.
    uint32_t diffuse = 0xFF000000;
    uint32_t excessColour = 0xFF000000;
    bool overBright = false;
    int shift = 16;
    for (int32_t channel : {red, green, blue}) {
        // A channel of 192 splits into 128 for the normal pass, byte 255, and an excess of 64 for
        // the second pass, byte 127.
        const int32_t excess = std::max(channel - kFullIntensity, 0);
        overBright = overBright || excess > 0;
        diffuse |= ColourByte(std::min(channel, kFullIntensity)) << shift;
        excessColour |= ColourByte(excess) << shift;
        shift -= 8;
    }
    *record = {mode,
               x,
               y,
               w,
               h,
               vTop,
               vBottom,
               uLeft,
               uRight,
               diffuse,
               overBright ? 1 : 0,
               overBright ? excessColour : 0,
               nullptr,
               this};
    frame_.AppendSprite(record);
}

void CD3DTexture::DrawSprite(const SpriteRecord& record) {
    // The size on screen follows the part of the texture shown: u from 0.25 to 0.75 with w = 64
    // gives 32 pixels.
    const int32_t pw = TruncateToInt32((record.uRight - record.uLeft) * static_cast<float>(record.w));
    const int32_t ph = TruncateToInt32((record.vBottom - record.vTop) * static_cast<float>(record.h));
    const auto left = static_cast<float>(record.x);
    const auto top = static_cast<float>(record.y);
    // Added in 64 bits, so a large position plus the size cannot overflow.
    const auto right = static_cast<float>(int64_t{record.x} + pw);
    const auto bottom = static_cast<float>(int64_t{record.y} + ph);
    // The corners are in strip order, left bottom, left top, right bottom, right top, so that two
    // triangles cover the rectangle.
    platform::GpuScreenVertex quad[4] = {
        {left, bottom, 0, 0.5f, record.diffuse, 0, record.uLeft, record.vBottom},
        {left, top, 0, 0.5f, record.diffuse, 0, record.uLeft, record.vTop},
        {right, bottom, 0, 0.5f, record.diffuse, 0, record.uRight, record.vBottom},
        {right, top, 0, 0.5f, record.diffuse, 0, record.uRight, record.vTop}};
    platform::GpuDevice& device = *frame_.GetDevice();
    frame_.SetBlendState(record.mode, false);
    device.DrawScreenStrip(quad, 4);
    // The second pass draws the same quad with factors One and One, adding the excess colour to
    // what the first pass left and so going beyond full intensity.
    if (record.overBright) {
        device.SetBlending(true);
        device.SetDepthWrites(false);
        device.SetBlendFactors(platform::GpuBlendFactor::One, platform::GpuBlendFactor::One);
        for (platform::GpuScreenVertex& vertex : quad) {
            vertex.diffuse = record.overBrightColour;
        }
        device.DrawScreenStrip(quad, 4);
    }
}
