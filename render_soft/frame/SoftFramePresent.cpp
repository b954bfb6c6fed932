/*
 * Turns the queued records into a visible frame. Present paints buckets and sprites into the
 * renderer's buffer, copies that to the back buffer, writes the statistics over it and shows the
 * result. The statistics must follow the copy, which would otherwise paint over them. Painting
 * also empties the queues for the next frame.
 */
#include "render_soft/frame/SoftFrame.h"

#include "render_soft/frame/StatisticsOverlay.h"

namespace {

constexpr int32_t kFramesPerMeasurement = 10;

// Texture position 0..255 across the texture as a texel position 0 .. size - 1.
uint16_t TexelPosition(uint16_t position, int32_t size) {
    // The ends map exactly: 0 to 0 and 255 to size - 1. With size 64, 128 gives 128 * 63 / 255 =
    // 31, rounded down.
    return static_cast<uint16_t>(int64_t{position} * (size - 1) / 255);
}

} // namespace

int32_t CSoftFrame::Present(int32_t waitForVerticalBlank) {
    // When a movie frame was drawn, the back buffer is left as it is and queued records wait for
    // the next Present that paints. The flag is reset below, so it covers one Present only.
    if (MovieFrameDrawn == 0) {
        PaintScene();
        CopyToBackBuffer();
        renderer_.Clear(0);
    }
    MovieFrameDrawn = 0;
    if (statistics_) {
        DrawStatistics();
    }
    Show(waitForVerticalBlank);
    if (display_.IsPrimaryLost()) {
        display_.RestoreAllSurfaces();
        return 1;
    }
    return 0;
}

void CSoftFrame::PaintScene() {
    // Records whose texture holds no texels are drawn as nothing.
    orderingTable_.DrainFarToNear(
        [this](GT3Primitive& record) {
            const TextureEntry* texture = DrawableTexture(record.textureId);
            if (texture == nullptr) {
                return;
            }
            for (GT3Vertex& vertex : record.vertices) {
                // Rewrites the record in place. That works because the drain visits each record
                // once and then empties its bucket; a second visit would scale the positions
                // twice.
                vertex.u = TexelPosition(vertex.u, texture->width);
                vertex.v = TexelPosition(vertex.v, texture->height);
            }
            renderer_.DrawGT3(record.vertices[0], record.vertices[1], record.vertices[2], texture,
                              record.blendMode, record.doubleSided);
            ++trianglesDrawn_;
        },
        [this](const G3Primitive& record) {
            renderer_.DrawG3(record.vertices[0], record.vertices[1], record.vertices[2], record.blendMode,
                             record.doubleSided);
            ++trianglesDrawn_;
        });
    // Sprites come after all buckets, in submission order, so they lie over the scene. Their
    // texture positions are passed on unscaled, and each sprite adds one to the triangle count.
    for (const SpritePrimitive& sprite : spriteList_) {
        const TextureEntry* texture = DrawableTexture(sprite.textureId);
        if (texture == nullptr) {
            continue;
        }
        renderer_.DrawSpriteRect(sprite.vertices[0], sprite.vertices[1], sprite.vertices[2],
                                 sprite.vertices[3], texture);
        ++trianglesDrawn_;
    }
    spriteList_.clear();
}

void CSoftFrame::CopyToBackBuffer() {
    platform::SurfaceLock lock;
    // Without a lock this copy is skipped, and Present goes on to clear the renderer's buffer all
    // the same.
    if (backBuffer_ == nullptr || !backBuffer_->Lock(lock)) {
        return;
    }
    const LockedSurface surface{lock.bits,           lock.pitch,          lock.width,
                                lock.height,         lock.format.redMask, lock.format.greenMask,
                                lock.format.blueMask};
    renderer_.CopyToSurface(surface);
    backBuffer_->Unlock();
}

void CSoftFrame::DrawStatistics() {
    if (++statFrames_ >= kFramesPerMeasurement) {
        const int64_t ms = timer_.GetElapsedMs();
        if (ms > 0) {
            // Ten frames in ms milliseconds: 200 ms gives 50 frames per second. At 0 ms the
            // previous rate stands, which avoids a division by zero.
            frameRate_ = 10000.0 / static_cast<double>(ms);
        }
        timer_.Reset();
        statFrames_ = 0;
    }
    if (backBuffer_ == nullptr) {
        return;
    }
    FrameStatistics statistics;
    statistics.framesPerSecond = frameRate_;
    statistics.heapUsage = heapUsage_;
    statistics.heapAllocated = renderHeap_ ? static_cast<int64_t>(renderHeap_->Capacity()) : 0;
    statistics.heapPeak = heapPeak_;
    statistics.triangles = trianglesDrawn_;
    // The software frame binds no textures and counts neither vertices nor pixels.
    if (DrawStatisticsOverlay(*backBuffer_, statistics)) {
        heapUsage_ = 0;
    }
}

void CSoftFrame::Show(int32_t waitForVerticalBlank) {
    if (backBuffer_ == nullptr) {
        return;
    }
    // The wait for the vertical blank applies to flips only; a windowed blit ignores it.
    if (windowed_) {
        display_.Blit(*backBuffer_, display_.ClientArea());
    } else {
        display_.Flip(waitForVerticalBlank != 0);
    }
}
