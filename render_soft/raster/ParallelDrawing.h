#pragma once

#include "render_soft/raster/BandRasterizer.h"
#include "render_soft/raster/DrawCommandList.h"
#include "render_soft/raster/RasterWorkerPool.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Drawing calls recorded and later drawn by a pool of threads, each into its own band of rows, every call in
// the order it was made; so every pixel sees the same operations in the same order as when drawn at once.
class ParallelDrawing final : private BandWork {
public:
    ParallelDrawing(uint16_t* frameBuffer, SoftFrameSize size, const SpanKernels& kernels, int32_t threads,
                    size_t capacity);

    // The slot of the next call; the calls recorded so far are drawn first when the list is full.
    DrawCommand& Record();
    // Forgets the calls not drawn yet.
    void Discard() { commands_.Clear(); }
    // Draws the recorded calls and empties the list.
    void Flush();

private:
    void RunBand(int32_t band) override;

    DrawCommandList commands_;
    std::vector<BandRasterizer> bands_;
    RasterWorkerPool pool_; // last: its threads stop before the bands go
};
