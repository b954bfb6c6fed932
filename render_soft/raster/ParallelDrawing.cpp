#include "render_soft/raster/ParallelDrawing.h"

ParallelDrawing::ParallelDrawing(uint16_t* frameBuffer, SoftFrameSize size, const SpanKernels& kernels,
                                 int32_t threads, size_t capacity)
    : commands_(capacity), pool_(threads) {
    bands_.reserve(static_cast<size_t>(threads));
    for (int32_t band = 0; band < threads; ++band) {
        bands_.emplace_back(frameBuffer, size, kernels, RowBands{band, threads});
    }
}

DrawCommand& ParallelDrawing::Record() {
    if (commands_.Full()) {
        Flush();
    }
    return commands_.Append();
}

void ParallelDrawing::Flush() {
    if (commands_.Empty()) {
        return;
    }
    pool_.Run(*this);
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
}
