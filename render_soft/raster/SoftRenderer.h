#pragma once

#include "render_soft/raster/BandRasterizer.h"
#include "render_soft/raster/FrameSize.h"
#include "render_soft/raster/LockedSurface.h"
#include "render_soft/raster/ParallelDrawing.h"
#include "render_soft/raster/Primitives.h"
#include "render_soft/raster/SpanKernels.h"
#include "render_soft/raster/TextureTable.h"

#include <cstdint>
#include <memory>
#include <vector>

// The threads a frame draws with on this machine: one per hardware thread, at most eight.
int32_t RasterThreadsOfMachine();

// The 16-bit RGB555 frame buffer of a software build and the rasterizer that draws into it.
//
// With one thread every call draws at once. With more, drawing calls are recorded (a fixed number; a full
// list is drawn) and drawn by that many threads, each into its own rows, when the pixels are next read:
// Pixels(), CopyToSurface or Flush. The textures of recorded calls must stay unchanged until then; Clear
// forgets the calls it paints over.
class CSoftRenderer {
public:
    // The buffer starts black. The span path defaults to the one chosen at start-up.
    explicit CSoftRenderer(SoftFrameSize size, SpanPath path = StartupSpanPath(), int32_t threads = 1);
    virtual ~CSoftRenderer() = default;
    CSoftRenderer(const CSoftRenderer&) = delete;
    CSoftRenderer& operator=(const CSoftRenderer&) = delete;

    void Clear(uint16_t value);
    // Draws the recorded calls.
    void Flush() const;

    // Copies the frame buffer to the top-left 640 x 480 pixels of the surface (fewer when the surface is
    // smaller), doubling pixels across and rows down as the frame size needs. A surface that is not
    // RGB555 or RGB565, or whose lock looks wrong, gets nothing.
    void CopyToSurface(const LockedSurface& surface) const;

    // Textured triangle; a missing texture or one without texels draws nothing.
    void DrawGT3(GT3Vertex p0, GT3Vertex p1, GT3Vertex p2, const TextureEntry* texture, BlendMode blendMode,
                 uint32_t doubleSided);
    void DrawG3(G3Vertex p0, G3Vertex p1, G3Vertex p2, BlendMode blendMode, uint32_t doubleSided);
    // Axis-aligned rectangle in 640 x 480 display coordinates: top left, top right, bottom left, bottom
    // right.
    void DrawSpriteRect(GT3Vertex p0, GT3Vertex p1, GT3Vertex p2, GT3Vertex p3, const TextureEntry* texture);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t PixelCount() const { return pixelCount_; }
    int32_t ThreadCount() const { return threads_; }
    // The pixels with every call drawn; writes through the pointer go before the calls made after them.
    uint16_t* Pixels();
    const uint16_t* Pixels() const;

private:
    int32_t width_;
    int32_t height_;
    int32_t pixelCount_;
    int32_t threads_;
    std::vector<uint16_t> pixels_;
    const SpanKernels* kernels_;
    BandRasterizer immediate_;
    std::unique_ptr<ParallelDrawing> parallel_; // null with one thread
};
