#pragma once

#include "render_soft/raster/FrameSize.h"
#include "render_soft/raster/LockedSurface.h"
#include "render_soft/raster/Primitives.h"
#include "render_soft/raster/SpanKernels.h"
#include "render_soft/raster/Spans.h"
#include "render_soft/raster/TextureTable.h"

#include <cstdint>
#include <vector>

// The 16-bit RGB555 frame buffer of a software build and the rasterizer that draws into it.
class CSoftRenderer {
public:
    // The buffer starts black. The span path defaults to the one chosen at start-up.
    explicit CSoftRenderer(SoftFrameSize size, SpanPath path = StartupSpanPath());
    virtual ~CSoftRenderer() = default;
    CSoftRenderer(const CSoftRenderer&) = delete;
    CSoftRenderer& operator=(const CSoftRenderer&) = delete;

    void Clear(uint16_t value);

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
    uint16_t* Pixels() { return pixels_.data(); }
    const uint16_t* Pixels() const { return pixels_.data(); }

private:
    void DrawTriangle(const GT3Vertex (&p)[3], uint32_t doubleSided);
    void DrawRows(int32_t y0, int32_t y1);

    int32_t width_;
    int32_t height_;
    int32_t pixelCount_;
    std::vector<uint16_t> pixels_;
    const SpanKernels* kernels_;
    SoftRasterState state_;
};
