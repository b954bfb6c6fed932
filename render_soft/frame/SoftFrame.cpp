/*
 * Keeps the frame's state around drawing: it installs itself as the render frame, starts each
 * frame, builds the projection, hands out quad memory and replaces textures. The render heap
 * exists only once Init has created it, and SetProjection needs the size Init stores.
 */
#include "render_soft/frame/SoftFrame.h"

#include "foundation/util/Trace.h"
#include "render_soft/frame/SoftTextureConversion.h"

#include <cmath>
#include <memory>

CSoftFrame::CSoftFrame(SoftFrameSize size, platform::Display& display)
    : frameSize_(size), display_(display), renderer_(size, StartupSpanPath(), RasterThreadsOfMachine()) {
    SetRenderFrame(this);
}

CSoftFrame::~CSoftFrame() {
    // Another frame may have been installed since, and it must stay installed.
    if (GetRenderFrame() == this) {
        SetRenderFrame(nullptr);
    }
}

void CSoftFrame::BeginFrame() {
    if (renderHeap_) {
        renderHeap_->Reset();
    }
    trianglesDrawn_ = 0;
}

void CSoftFrame::SetProjection(float nearDistance, float farDistance, float fov) {
    // The cotangent of half the angle, which is in radians: a right angle gives 1, and at 640 x
    // 480 the vertical scale is then 1.333. A height of 0 would divide by zero.
    const float c = std::cos(fov / 2) / std::sin(fov / 2);
    projScaleX_ = c;
    projScaleY_ = c * static_cast<float>(width_) / static_cast<float>(height_);
    // Far distances under 50000 are raised to it, so the depth mapping does not follow a smaller
    // request.
    if (farDistance < 50000.0f) {
        farDistance = 50000.0f;
    }
    // Together with m[11] = 1, which makes w the view depth, this maps the near distance to 0 and
    // the far distance to 1 after the division by w.
    const float q = farDistance / (farDistance - nearDistance);
    projectionMatrix_ = {};
    projectionMatrix_.m[0] = projScaleX_;
    projectionMatrix_.m[5] = projScaleY_;
    projectionMatrix_.m[10] = q;
    projectionMatrix_.m[11] = 1.0f;
    projectionMatrix_.m[14] = -q * nearDistance;
}

BillboardQuad* CSoftFrame::AllocRenderHeap(int32_t count) {
    // Computed in 64 bits so that a large count is refused below instead of wrapping when narrowed
    // to 32 bits.
    const int64_t bytes = int64_t{count} * static_cast<int64_t>(sizeof(BillboardQuad));
    if (!renderHeap_ || count < 0 || bytes > UINT32_MAX) {
        TraceFormat("CSoftFrame::AllocRenderHeap: %d quads refused\n", count);
        return nullptr;
    }
    void* memory = renderHeap_->Alloc(static_cast<uint32_t>(bytes));
    if (memory == nullptr) {
        return nullptr;
    }
    heapUsage_ += bytes;
    auto* quads = static_cast<BillboardQuad*>(memory);
    // The heap returns raw memory; this starts the lifetime of the quads before the caller fills
    // them.
    std::uninitialized_value_construct_n(quads, count);
    return quads;
}

void CSoftFrame::UploadTexture(uint32_t id, uint32_t width, uint32_t height, uint32_t bitsPerTexel,
                               const uint8_t* texels, uint32_t) {
    constexpr uint32_t kLargestSide = 0xFFFF;
    TextureEntry* row = textureTable_.Find(id);
    // Null texels are accepted when a side is 0, because the conversion then reads nothing.
    if (row == nullptr || bitsPerTexel != 32 || width > kLargestSide || height > kLargestSide ||
        (texels == nullptr && width != 0 && height != 0)) {
        TraceFormat("CSoftFrame::UploadTexture: texture %u (%ux%u, %u bits) refused\n", id, width, height,
                    bitsPerTexel);
        return;
    }
    // Drawing calls the renderer has recorded may still read the row's texels.
    renderer_.Flush();
    // On failure the row keeps its former texels and stays drawable.
    if (!ConvertTexture(*row, width, height, texels, GetGammaTables())) {
        TraceFormat("CSoftFrame::UploadTexture: no memory for texture %u (%ux%u)\n", id, width, height);
    }
}

void CSoftFrame::EndScene() {
    // Has to run before Present, whose overlay sets heapUsage_ back to 0.
    if (heapUsage_ > heapPeak_) {
        heapPeak_ = heapUsage_;
    }
}

const TextureEntry* CSoftFrame::DrawableTexture(uint32_t id) const {
    const TextureEntry* row = textureTable_.Find(id);
    return row != nullptr && row->HasTexels() ? row : nullptr;
}
