/*
 * Shows the finished frame and then recovers surfaces the system has taken away. Present first
 * lays the optional statistics over the picture, then copies it to the window or flips, and
 * returns the answer of RestoreLostSurfaces: 0 to go on, kSurfaceLost when the back buffer is
 * still gone.
 */
#include "platform/display/SurfaceText.h"
#include "render_d3d/frame/D3DFrame.h"
#include "render_d3d/texture/D3DTexture.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kFramesPerMeasurement = 10;
// Must match the number of write calls in DrawStatistics. Six lines of 16 make the overlay 96
// high, so a seventh would start below its edge.
constexpr int32_t kStatisticsLines = 6;
constexpr int32_t kLineHeight = 16;
// What Present answers when a lost back buffer cannot be restored.
constexpr int32_t kSurfaceLost = 1;

int KiloBytes(int64_t bytes) {
    return static_cast<int>(bytes / 1024);
}

} // namespace

int32_t CD3DFrame::Present(int32_t waitForVerticalBlank) {
    if (!renderHeap_) {
        return kSurfaceLost;
    }
    if (statisticsEnabled_) {
        DrawStatistics();
    }
    if (windowed_) {
        const platform::ScreenRect client = device_->ClientArea();
        device_->Blit(std::min(client.width, width_), std::min(client.height, height_));
    } else {
        device_->Flip(waitForVerticalBlank != 0);
    }
    return RestoreLostSurfaces();
}

void CD3DFrame::DrawStatistics() {
    if (++fpsFrameCount_ >= kFramesPerMeasurement) {
        const int64_t ms = stopwatch_.GetElapsedMs();
        if (ms > 0) {
            // Ten frames times 1000 ms gives the 10000: 200 ms for the ten is 50 frames a second.
            // A zero time keeps the old rate and avoids dividing by zero.
            frameRate_ = 10000.0 / static_cast<double>(ms);
        }
        stopwatch_.Reset();
        fpsFrameCount_ = 0;
    }
    const std::unique_ptr<platform::DisplaySurface> overlay = platform::DisplaySurface::Create(
        width_, std::min(height_, kStatisticsLines * kLineHeight), platform::kRgb565);
    if (!overlay) {
        return;
    }
    {
        // Confined to this block so that it is destroyed before the overlay is drawn.
        platform::SurfaceText text(*overlay);
        if (!text.IsReady()) {
            return;
        }
        char line[160];
        int32_t y = 0;
        const auto write = [&](int length) {
            if (length > 0) {
                text.Write(0, y, line);
            }
            y += kLineHeight;
        };
        write(std::snprintf(line, sizeof line, "FPS = %.2f", frameRate_));
        write(std::snprintf(line, sizeof line, "Texture changes = %i", textureChanges_));
        write(std::snprintf(line, sizeof line,
                            "Render Heap Usage : Current = %i k, Allocated = %i k, Peak = %i k",
                            KiloBytes(heapBytesUsed_), KiloBytes(heapSize_), KiloBytes(heapPeak_)));
        heapBytesUsed_ = 0;
        write(std::snprintf(line, sizeof line, "Triangles per frame : %i", triangles_));
        write(std::snprintf(line, sizeof line, "Vertices per frame : %i", vertices_));
        write(std::snprintf(line, sizeof line, "DIPs per frame : %i", drawCalls_));
    }
    device_->DrawOverlay(*overlay);
}

int32_t CD3DFrame::RestoreLostSurfaces() {
    if (device_->IsPrimaryLost() && device_->TestCooperativeLevel()) {
        if (device_->RestorePrimary()) {
            CreateVertexBuffers();
        }
        // Textures are marked whether or not the primary came back, but the vertex buffers are
        // made anew only after it did.
        for (const std::unique_ptr<CD3DTexture>& texture : textures_) {
            if (texture) {
                texture->MarkForReload();
            }
        }
    }
    if (device_->IsDepthBufferLost() && device_->TestCooperativeLevel()) {
        device_->RestoreDepthBuffer();
    }
    // Only this surface decides the result. A primary that stays lost is not reported here, but
    // IsReady then holds back the drawing.
    if (device_->IsBackBufferLost()) {
        if (!device_->TestCooperativeLevel() || !device_->RestoreBackBuffer()) {
            return kSurfaceLost;
        }
    }
    return 0;
}
