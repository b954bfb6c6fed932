/*
 * Sends each drawing call straight to a rasterizer over the whole frame or, with more than one
 * thread, into the list of ParallelDrawing. Both ways write the same pixel buffer, so reading it
 * has to flush the list first. The constructor makes the choice, and a null parallel_ marks
 * immediate drawing afterwards.
 */
#include "render_soft/raster/SoftRenderer.h"

#include <algorithm>
#include <thread>

namespace {

constexpr int32_t kMostFrameThreads = 8;
// Recorded calls drawn together; enough for a busy frame.
constexpr size_t kRecordedCalls = 16384;

GT3Vertex Untextured(const G3Vertex& p) {
    return {p.x, p.y, p.colour, 0, 0};
}

} // namespace

int32_t RasterThreadsOfMachine() {
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    return std::clamp(static_cast<int32_t>(std::thread::hardware_concurrency()), 1, kMostFrameThreads);
}

// The thread cap leaves each thread at least kLeastBandRows rows: a height of 240 allows 30. The
// rasterizers are given the address of the pixels, so pixels_ must be built before them and not be
// resized later.
CSoftRenderer::CSoftRenderer(SoftFrameSize size, SpanPath path, int32_t threads)
    : width_(FrameWidth(size)), height_(FrameHeight(size)), pixelCount_(width_ * height_),
      threads_(std::clamp(threads, 1, height_ / kLeastBandRows)),
      pixels_(static_cast<size_t>(pixelCount_), 0), kernels_(&KernelsFor(path)),
      immediate_(pixels_.data(), size, *kernels_, RowBand{0, height_}) {
    if (threads_ > 1) {
        parallel_ =
            std::make_unique<ParallelDrawing>(pixels_.data(), size, *kernels_, threads_, kRecordedCalls);
    }
}

void CSoftRenderer::Clear(uint16_t value) {
    if (parallel_) {
        // The fill covers the whole frame, so earlier calls would leave no trace. Dropping them
        // first also means that Record finds an empty list and has nothing to flush.
        parallel_->Discard();
        parallel_->Record() = {.kind = DrawCommand::Kind::Fill, .fillValue = value};
    } else {
        immediate_.Fill(value);
    }
}

void CSoftRenderer::Flush() const {
    if (parallel_) {
        parallel_->Flush();
    }
}

uint16_t* CSoftRenderer::Pixels() {
    Flush();
    return pixels_.data();
}

const uint16_t* CSoftRenderer::Pixels() const {
    Flush();
    return pixels_.data();
}

void CSoftRenderer::DrawGT3(GT3Vertex p0, GT3Vertex p1, GT3Vertex p2, const TextureEntry* texture,
                            BlendMode blendMode, uint32_t doubleSided) {
    if (!parallel_) {
        immediate_.DrawGT3(p0, p1, p2, texture, blendMode, doubleSided);
        return;
    }
    parallel_->Record() = {.kind = DrawCommand::Kind::GT3,
                           .blendMode = blendMode,
                           .doubleSided = doubleSided,
                           .texture = texture,
                           .vertices = {p0, p1, p2}};
}

void CSoftRenderer::DrawG3(G3Vertex p0, G3Vertex p1, G3Vertex p2, BlendMode blendMode, uint32_t doubleSided) {
    if (!parallel_) {
        immediate_.DrawG3(Untextured(p0), Untextured(p1), Untextured(p2), blendMode, doubleSided);
        return;
    }
    // A G3 call uses the same vertex array as the textured kinds, with u and v set to 0.
    parallel_->Record() = {.kind = DrawCommand::Kind::G3,
                           .blendMode = blendMode,
                           .doubleSided = doubleSided,
                           .vertices = {Untextured(p0), Untextured(p1), Untextured(p2)}};
}

void CSoftRenderer::DrawSpriteRect(GT3Vertex p0, GT3Vertex p1, GT3Vertex p2, GT3Vertex p3,
                                   const TextureEntry* texture) {
    if (!parallel_) {
        immediate_.DrawSpriteRect(p0, p1, p2, p3, texture);
        return;
    }
    // The fields not named here keep their defaults; RunBand reads neither blendMode nor
    // doubleSided for a sprite.
    parallel_->Record() = {
        .kind = DrawCommand::Kind::Sprite, .texture = texture, .vertices = {p0, p1, p2, p3}};
}
