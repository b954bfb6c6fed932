#pragma once

#include "render_soft/raster/FrameSize.h"
#include "render_soft/raster/Primitives.h"
#include "render_soft/raster/SpanKernels.h"
#include "render_soft/raster/Spans.h"
#include "render_soft/raster/TextureTable.h"

#include <cstdint>

// Rows top up to, not including, bottom of a frame buffer.
struct RowBand {
    int32_t top;
    int32_t bottom;

    // Whether any of rows y0 up to, not including, y1 lies in the band.
    bool Touches(int64_t y0, int64_t y1) const { return y0 < bottom && y1 > top && y0 < y1; }
};

// Draws triangles and sprites into the rows of one band of a frame buffer. Every pixel of the band gets
// exactly what drawing into the whole buffer gives it. Aligned to a cache line, so that bands drawn on
// different threads share none.
class alignas(64) BandRasterizer {
public:
    BandRasterizer(uint16_t* frameBuffer, SoftFrameSize size, const SpanKernels& kernels, RowBand band);

    // Textured triangle; a missing texture or one without texels draws nothing.
    void DrawGT3(const GT3Vertex& p0, const GT3Vertex& p1, const GT3Vertex& p2, const TextureEntry* texture,
                 BlendMode blendMode, uint32_t doubleSided);
    // Untextured triangle; the texel positions are not used.
    void DrawG3(const GT3Vertex& p0, const GT3Vertex& p1, const GT3Vertex& p2, BlendMode blendMode,
                uint32_t doubleSided);
    // Axis-aligned rectangle in 640 x 480 display coordinates: top left, top right, bottom left, bottom
    // right.
    void DrawSpriteRect(GT3Vertex p0, GT3Vertex p1, GT3Vertex p2, GT3Vertex p3, const TextureEntry* texture);
    // Fills the band's rows.
    void Fill(uint16_t value);

private:
    void DrawTriangle(const GT3Vertex (&p)[3], uint32_t doubleSided);
    void DrawRows(int32_t y0, int32_t y1);

    int32_t width_;
    int32_t height_;
    RowBand band_;
    const SpanKernels* kernels_;
    SoftRasterState state_;
};
