#include "render_soft/raster/SoftRenderer.h"

#include <algorithm>

CSoftRenderer::CSoftRenderer(SoftFrameSize size, SpanPath path)
    : width_(FrameWidth(size)), height_(FrameHeight(size)), pixelCount_(width_ * height_),
      pixels_(static_cast<size_t>(pixelCount_), 0), kernels_(&KernelsFor(path)) {
    state_.frameBuffer = pixels_.data();
    state_.frameSize = size;
    state_.kernels = kernels_;
}

void CSoftRenderer::Clear(uint16_t value) {
    std::fill(pixels_.begin(), pixels_.end(), value);
}
