#pragma once

#include "render_soft/raster/BandRasterizer.h"
#include "render_soft/raster/DrawCommandList.h"
#include "render_soft/raster/RasterWorkerPool.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The fewest rows a band holds, so the most threads a frame can draw with is its height over this.
inline constexpr int32_t kLeastBandRows = 8;

// Work on the frame buffer's rows top up to, not including, bottom; ranges that do not overlap may run at the
// same time.
class RowWork {
public:
    virtual void RunRows(int32_t top, int32_t bottom) const = 0;

protected:
    ~RowWork() = default;
};

// Drawing calls recorded and later drawn by a pool of threads: the frame is cut into bands of rows, a few per
// thread, and each band is drawn by one thread, with every call in the order it was made; so every pixel
// sees the same operations in the same order as when drawn at once.
class ParallelDrawing final : private BandWork {
public:
    // threads at most the frame height over kLeastBandRows.
    ParallelDrawing(uint16_t* frameBuffer, SoftFrameSize size, const SpanKernels& kernels, int32_t threads,
                    size_t capacity);

    // The slot of the next call; the calls recorded so far are drawn first when the list is full.
    DrawCommand& Record();
    // Forgets the calls not drawn yet.
    void Discard() { commands_.Clear(); }
    // Draws the recorded calls and empties the list; then, when given, runs rowsAfter on each band's rows
    // once they are drawn.
    void Flush(const RowWork* rowsAfter = nullptr);

private:
    void RunBand(int32_t band) override;

    DrawCommandList commands_;
    std::vector<RowBand> rows_; // of each band
    std::vector<BandRasterizer> bands_;
    const RowWork* rowsAfter_ = nullptr;
    RasterWorkerPool pool_; // last: its threads stop before the bands go
};
