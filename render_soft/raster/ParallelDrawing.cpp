/*
 * Turns a recorded list of drawing calls into pixels, one band of rows at a time. The constructor
 * cuts the frame into bands once, and a band number picks both its rows and its rasterizer. A
 * flush hands the bands to the pool, and each band replays the entire list, which must not change
 * until the pool is done.
 */
#include "render_soft/raster/ParallelDrawing.h"

#include <algorithm>

namespace {

// Enough bands that a thread held up by the machine leaves its share to the others, few enough that each
// band's pass over the calls stays short.
constexpr int32_t kBandsPerThread = 3;

} // namespace

ParallelDrawing::ParallelDrawing(uint16_t* frameBuffer, SoftFrameSize size, const SpanKernels& kernels,
                                 int32_t threads, size_t capacity)
    : commands_(capacity), pool_(threads) {
    const int32_t height = FrameHeight(size);
    const int32_t bands = kBandsPerThread * threads;
    // For 480 rows and 60 threads, 180 bands would get 3 rows each; the minimum of 8 makes 60
    // bands, still one per thread.
    const int32_t rows = std::max((height + bands - 1) / bands, kLeastBandRows);
    for (int32_t top = 0; top < height; top += rows) {
        rows_.push_back({top, std::min(top + rows, height)});
        bands_.emplace_back(frameBuffer, size, kernels, rows_.back());
    }
}

DrawCommand& ParallelDrawing::Record() {
    if (commands_.Full()) {
        Flush();
    }
    return commands_.Append();
}

void ParallelDrawing::Flush(const RowWork* rowsAfter) {
    if (commands_.Empty() && rowsAfter == nullptr) {
        return;
    }
    // Set before the pool starts, since RunBand reads it on other threads. Run returns after the
    // last band, so the list can then be emptied and rowsAfter need not outlive this call.
    rowsAfter_ = rowsAfter;
    pool_.Run(*this, static_cast<int32_t>(bands_.size()));
    commands_.Clear();
}

void ParallelDrawing::RunBand(int32_t band) {
    BandRasterizer& rasterizer = bands_[static_cast<size_t>(band)];
    for (const DrawCommand& c : commands_) {
        const GT3Vertex* p = c.vertices;
        switch (c.kind) {
        case DrawCommand::Kind::Fill:
            rasterizer.Fill(c.fillValue);
            break;
        case DrawCommand::Kind::G3:
            rasterizer.DrawG3(p[0], p[1], p[2], c.blendMode, c.doubleSided);
            break;
        case DrawCommand::Kind::GT3:
            rasterizer.DrawGT3(p[0], p[1], p[2], c.texture, c.blendMode, c.doubleSided);
            break;
        case DrawCommand::Kind::Sprite:
            rasterizer.DrawSpriteRect(p[0], p[1], p[2], p[3], c.texture);
            break;
        }
    }
    // No other band draws these rows, so this need not wait for the rest of the frame.
    if (rowsAfter_ != nullptr) {
        rowsAfter_->RunRows(rows_[static_cast<size_t>(band)].top, rows_[static_cast<size_t>(band)].bottom);
    }
}
