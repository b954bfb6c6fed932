/*
 * Draws one frame from the queued records. EndScene runs the passes in a fixed order: untextured
 * opaque surfaces, each texture's own lists, the extra bucket, the depth buckets from the highest
 * index down, then the overlay sprites. A surface record gets vertices from a locked buffer, and
 * the matching DrawIndexed call unlocks that buffer and draws. boundTextureId_ carries the current
 * texture from record to record, so code that changes the texture has to keep it in step.
 */
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "graphics/engine/GraphicEngine.h"
#include "graphics/engine/GraphicsIds.h"
#include "render_d3d/frame/D3DFrame.h"
#include "render_d3d/surface/D3DSurface.h"
#include "render_d3d/texture/D3DTexture.h"

#include <algorithm>

namespace {

using platform::GpuBlendFactor;

// Subtract-mode geometry is projected with this far distance.
constexpr float kDarkeningFar = 70000.0f;

// Texture positions of quad corners 0..3.
constexpr float kQuadU[4] = {0, 0, 1, 1};
// Paired with kQuadU this gives (0,1), (0,0), (1,1), (1,0), the zigzag order in which a
// four-vertex strip covers the whole texture with two triangles.
constexpr float kQuadV[4] = {1, 0, 1, 0};

} // namespace

// opaqueDepthWrites counts only for Opaque. The other modes turn depth writes off, so blended
// geometry leaves no depth behind and relies on being drawn from back to front.
void CD3DFrame::SetBlendState(BlendMode mode, bool opaqueDepthWrites) {
    if (mode == BlendMode::Opaque) {
        device_->SetBlending(false);
        device_->SetDepthWrites(opaqueDepthWrites);
        return;
    }
    device_->SetBlending(true);
    device_->SetDepthWrites(false);
    switch (mode) {
    case BlendMode::Half:
        device_->SetBlendFactors(GpuBlendFactor::SourceAlpha, GpuBlendFactor::InverseSourceAlpha);
        break;
    case BlendMode::Add:
        device_->SetBlendFactors(GpuBlendFactor::One, GpuBlendFactor::One);
        break;
    default:
        // Takes the source colour away from what is already there: a source of 0.25 over 0.8
        // leaves 0.8 * (1 - 0.25) = 0.6, and black changes nothing.
        device_->SetBlendFactors(GpuBlendFactor::Zero, GpuBlendFactor::InverseSourceColour);
        break;
    }
}

void CD3DFrame::EndScene() {
    if (!renderHeap_) {
        return;
    }
    auto* engine = GetInterfaceAs<IRVGraphicSystem>(GraphicEngineComponentId, GraphicSystemInterfaceId);
    settings_ = engine ? engine->GetSettings() : nullptr;

    DrawOpaqueG3List();
    for (int32_t id = 0; id <= highestTextureId_; ++id) {
        if (CD3DTexture* texture = textures_[static_cast<size_t>(id)].get()) {
            texture->DrawSingleList();
            texture->DrawBatchedList();
        }
    }
    // Forgets the cached binding, so the first textured record of the next pass binds its texture
    // whatever the lists above left set.
    boundTextureId_ = kNoTexture;
    DrawRecordList(buckets_[kExtraBucket], true);
    buckets_[kExtraBucket] = nullptr;
    device_->SetBlending(true);
    device_->SetDepthWrites(false);
    boundTextureId_ = kNoTexture;
    // A higher index means farther away, so counting down paints blended records from back to
    // front. Each bucket is emptied even if DrawRecordList returned early, which keeps old records
    // out of the next frame.
    for (int32_t bucket = kBucketCount - 1; bucket >= 0; --bucket) {
        DrawRecordList(buckets_[static_cast<size_t>(bucket)], false);
        buckets_[static_cast<size_t>(bucket)] = nullptr;
    }
    device_->SetProjection(projectionMatrix_.m);
    device_->SetBlending(false);
    device_->SetDepthWrites(true);
    device_->SetTexture(nullptr);
    device_->SetCullMode(platform::GpuCullMode::Clockwise);
    DrawOverlayList();
    device_->SetTexture(nullptr);
    device_->SetCullMode(platform::GpuCullMode::Clockwise);
    // Has to happen before Present, because DrawStatistics sets heapBytesUsed_ back to zero.
    heapPeak_ = std::max(heapPeak_, heapBytesUsed_);
    settings_ = nullptr;
}

void CD3DFrame::DrawOpaqueG3List() {
    if (!IsReady()) {
        opaqueG3List_ = nullptr;
        return;
    }
    device_->SetBlending(false);
    device_->SetDepthWrites(true);
    if (opaqueG3List_) {
        device_->SetTexture(nullptr);
    }
    for (const DrawRecord* r = opaqueG3List_; r; r = r->next) {
        const auto& record = static_cast<const SurfaceDrawRecord&>(*r);
        if (!DrawG3Record(record)) {
            break;
        }
    }
    opaqueG3List_ = nullptr;
}

void CD3DFrame::DrawRecordList(DrawRecord* list, bool opaque) {
    if (!list || !IsReady()) {
        return;
    }
    for (const DrawRecord* r = list; r; r = r->next) {
        // Set again for each record because a Subtract surface before it may have switched to
        // kDarkeningFar.
        UseProjection(farDistance_);
        if (r->kind == DrawKind::Quad) {
            const QuadRecord& quad = static_cast<const QuadRef&>(*r).quad;
            if (opaque) {
                SetBlendState(BlendMode::Opaque, true);
            } else {
                SetBlendState(quad.mode, true);
            }
            DrawQuad(quad);
            continue;
        }
        const auto& record = static_cast<const SurfaceDrawRecord&>(*r);
        if (opaque) {
            SetBlendState(BlendMode::Opaque, true);
        } else {
            if (record.mode == BlendMode::Subtract) {
                UseProjection(kDarkeningFar);
            }
            SetBlendState(record.mode, true);
        }
        if (record.kind == DrawKind::TexturedSurface) {
            // Neighbouring records with the same texture share one Bind. A missing texture skips
            // just this record, while a failed vertex lock below ends the whole list.
            if (static_cast<int32_t>(record.textureId) != boundTextureId_) {
                CD3DTexture* texture = GetTexture(record.textureId);
                if (!texture) {
                    continue;
                }
                texture->Bind();
                boundTextureId_ = static_cast<int32_t>(record.textureId);
            }
            if (!DrawGT3Record(record)) {
                break;
            }
        } else {
            // An untextured surface must not pick up the previous record's texture. Clearing the
            // id as well makes the next textured record bind again.
            if (boundTextureId_ != kNoTexture) {
                device_->SetTexture(nullptr);
                boundTextureId_ = kNoTexture;
            }
            if (!DrawG3Record(record)) {
                break;
            }
        }
    }
}

// The surface receives the locked vertices together with the frame, whose DrawIndexedG3 unlocks
// the buffer before drawing. False means that no vertices could be had and nothing was drawn. The
// cast holds only for records queued with a G3 surface.
bool CD3DFrame::DrawG3Record(const SurfaceDrawRecord& record) {
    platform::GpuColourVertex* vertices = LockG3();
    if (!vertices) {
        return false;
    }
    SetWorldMatrix(record.world);
    static_cast<const CD3DSurfaceG3*>(record.surface)
        ->DrawIndexed(vertices, *this, record.t, record.keyA, record.keyB);
    return true;
}

bool CD3DFrame::DrawGT3Record(const SurfaceDrawRecord& record) {
    platform::GpuTexturedVertex* vertices = LockGT3();
    if (!vertices) {
        return false;
    }
    SetWorldMatrix(record.world);
    static_cast<const CD3DSurfaceGT3*>(record.surface)
        ->DrawIndexed(vertices, *this, record.t, record.keyA, record.keyB);
    return true;
}

void CD3DFrame::DrawQuad(const QuadRecord& quad) {
    if (static_cast<int32_t>(quad.textureId) != boundTextureId_) {
        CD3DTexture* texture = GetTexture(quad.textureId);
        if (!texture) {
            return;
        }
        texture->Bind();
        boundTextureId_ = static_cast<int32_t>(quad.textureId);
    }
    platform::GpuScreenVertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const QuadCorner& corner = quad.corners[i];
        const uint32_t diffuse =
            0xFF000000u | uint32_t{corner.red} << 16 | uint32_t{corner.green} << 8 | corner.blue;
        vertices[i] = {corner.x, corner.y, quad.z, 0.5f, diffuse, 0, kQuadU[i], kQuadV[i]};
    }
    SetBlendState(quad.mode, true);
    device_->DrawScreenStrip(vertices, 4);
}

void CD3DFrame::DrawOverlayList() {
    if (!overlayHead_ || !IsReady()) {
        overlayHead_ = nullptr;
        overlayTail_ = nullptr;
        return;
    }
    device_->SetCullMode(platform::GpuCullMode::CounterClockwise);
    const CD3DTexture* previous = nullptr;
    for (const SpriteRecord* sprite = overlayHead_; sprite; sprite = sprite->next) {
        // Sprites are drawn in list order, so only neighbours on the same texture save a Bind.
        if (sprite->texture != previous) {
            sprite->texture->Bind();
            previous = sprite->texture;
        }
        sprite->texture->DrawSprite(*sprite);
    }
    overlayHead_ = nullptr;
    overlayTail_ = nullptr;
    device_->SetCullMode(platform::GpuCullMode::Clockwise);
}

void CD3DFrame::DrawIndexedG3(const uint16_t* indices, int32_t vertexCount, int32_t indexCount) {
    if (!IsReady()) {
        return;
    }
    // The vertices must be handed back before the device draws from them. Clearing the flag makes
    // IsReady test the buffer with a real lock again.
    if (g3BufferLocked_) {
        g3VertexBuffer_->Unlock();
        g3BufferLocked_ = false;
    }
    device_->DrawIndexed(*g3VertexBuffer_, vertexCount, indices, indexCount);
    triangles_ += indexCount / 3;
    vertices_ += vertexCount;
    ++drawCalls_;
}

void CD3DFrame::DrawIndexedGT3(const uint16_t* indices, int32_t vertexCount, int32_t indexCount) {
    if (!IsReady()) {
        return;
    }
    UnlockGT3();
    device_->DrawIndexed(*gt3VertexBuffer_, vertexCount, indices, indexCount);
    triangles_ += indexCount / 3;
    vertices_ += vertexCount;
    ++drawCalls_;
}
