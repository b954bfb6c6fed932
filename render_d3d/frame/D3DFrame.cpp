/*
 * Keeps the frame's state between submission and drawing: the draw lists, the heap their records
 * live in, the camera and the vertex buffers. BeginFrame resets heap and lists together, since a
 * list kept past the reset would point into reused memory. Records are then taken from AllocHeap
 * and linked by PutInBucket or AppendSprite. Matrices go to the device as soon as they are set,
 * and LockG3 and LockGT3 give a draw its vertex space.
 */
#include "render_d3d/frame/D3DFrame.h"

#include "render_d3d/frame/Projection.h"
#include "render_d3d/texture/D3DTexture.h"

#include <algorithm>
#include <cstring>

CD3DFrame::CD3DFrame(std::unique_ptr<platform::GpuDevice> device) : device_(std::move(device)) {
    SetRenderFrame(this);
}

CD3DFrame::~CD3DFrame() {
    // A frame installed since then stays in place.
    if (GetRenderFrame() == this) {
        SetRenderFrame(nullptr);
    }
}

void CD3DFrame::BeginFrame() {
    if (renderHeap_) {
        renderHeap_->Reset();
    }
    // The records of the lists lived in the heap just reset.
    EmptyLists();
    textureChanges_ = 0;
    triangles_ = 0;
    vertices_ = 0;
    drawCalls_ = 0;
}

void CD3DFrame::EmptyLists() {
    opaqueG3List_ = nullptr;
    buckets_.fill(nullptr);
    overlayHead_ = nullptr;
    overlayTail_ = nullptr;
    for (const std::unique_ptr<CD3DTexture>& texture : textures_) {
        if (texture) {
            texture->EmptyLists();
        }
    }
}

void CD3DFrame::ClearBackground(int32_t red, int32_t green, int32_t blue) {
    if (renderHeap_) {
        if (MovieFrameDrawn == 0) {
            // Packs the low bytes as 0xRRGGBB: 255, 128, 0 gives 0xFF8000. Values outside 0 to 255
            // wrap, so 256 counts as 0.
            const uint32_t colour = static_cast<uint32_t>(red & 0xFF) << 16 |
                                    static_cast<uint32_t>(green & 0xFF) << 8 |
                                    static_cast<uint32_t>(blue & 0xFF);
            device_->Clear(colour, 1.0f, 0);
        } else if (backBuffer_) {
            device_->WriteBackBuffer(*backBuffer_);
        }
    }
    // Reset on every path, so one movie picture holds back the clear for a single call.
    MovieFrameDrawn = 0;
}

void CD3DFrame::SetProjection(float nearDistance, float farDistance, float fov) {
    farDistance_ = farDistance;
    nearDistance_ = nearDistance;
    fieldOfView_ = fov;
    // Without a height the aspect is 1, which avoids dividing by zero; 640 x 480 gives about 1.33.
    const float aspect = height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f;
    projectionMatrix_ = MakeProjection(nearDistance, farDistance, fov, aspect);
    device_->SetProjection(projectionMatrix_.m);
}

void CD3DFrame::UseProjection(float farDistance) {
    const float aspect = height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f;
    device_->SetProjection(MakeProjection(nearDistance_, farDistance, fieldOfView_, aspect).m);
}

void CD3DFrame::SetViewMatrix4x4(const Matrix44& view) {
    viewMatrix_ = view;
    device_->SetView(view.m);
}

void CD3DFrame::SetWorldMatrix(const float world[16]) {
    std::memcpy(worldMatrix_, world, sizeof worldMatrix_);
    device_->SetWorld(world);
}

void* CD3DFrame::AllocHeap(size_t bytes) {
    // The heap takes 32-bit sizes; a larger request is refused here, as the cast below would cut
    // it short.
    if (!renderHeap_ || bytes > UINT32_MAX) {
        return nullptr;
    }
    void* memory = renderHeap_->Alloc(static_cast<uint32_t>(bytes));
    if (memory) {
        heapBytesUsed_ += static_cast<int64_t>(bytes);
    }
    return memory;
}

uint16_t* CD3DFrame::IndexScratch(size_t count) {
    // The scratch only grows and keeps old contents, so callers write their entries before use. A
    // later call for more may move it and invalidate the earlier pointer.
    if (indexScratch_.size() < count) {
        indexScratch_.resize(count);
    }
    return indexScratch_.data();
}

void CD3DFrame::PutInBucket(int32_t bucket, DrawRecord* record) {
    // Out-of-range buckets go to the ends: -5 becomes 0 and 5000 becomes 4096, the extra bucket.
    // Records are linked in at the head, so each bucket lists its latest record first.
    DrawRecord*& head = buckets_[static_cast<size_t>(std::clamp(bucket, 0, kExtraBucket))];
    record->next = head;
    head = record;
}

void CD3DFrame::AppendSprite(SpriteRecord* sprite) {
    // The new record becomes the end of the list, and the tail pointer keeps submission order
    // without a walk.
    sprite->next = nullptr;
    if (overlayTail_) {
        overlayTail_->next = sprite;
    } else {
        overlayHead_ = sprite;
    }
    overlayTail_ = sprite;
}

platform::GpuColourVertex* CD3DFrame::LockG3() {
    if (!g3VertexBuffer_) {
        return nullptr;
    }
    // A buffer left locked by a draw that did not happen is locked afresh; its content is discarded anyway.
    g3VertexBuffer_->Unlock();
    auto* vertices = static_cast<platform::GpuColourVertex*>(g3VertexBuffer_->Lock());
    g3BufferLocked_ = vertices != nullptr;
    return vertices;
}

platform::GpuTexturedVertex* CD3DFrame::LockGT3() {
    if (!gt3VertexBuffer_) {
        return nullptr;
    }
    // Ends any lock still held, so that the Lock below starts afresh as in LockG3.
    gt3VertexBuffer_->Unlock();
    auto* vertices = static_cast<platform::GpuTexturedVertex*>(gt3VertexBuffer_->Lock());
    gt3BufferLocked_ = vertices != nullptr;
    return vertices;
}

void CD3DFrame::UnlockGT3() {
    if (gt3VertexBuffer_) {
        gt3VertexBuffer_->Unlock();
    }
    gt3BufferLocked_ = false;
}
