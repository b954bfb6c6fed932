/*
 * Converts frame-buffer rows to the surface's pixel format and writes them to its lines. The
 * surface is checked first; then the copy either goes with the parallel flush, where each band
 * copies its rows right after drawing them, or runs over the whole frame in the calling thread.
 */
#include "render_soft/raster/SoftRenderer.h"

#include <algorithm>
#include <cstring>

namespace {

// Frame-buffer rows converted into the lines of a surface, each row doubled down when the frame is half as
// tall as the display.
class SurfaceCopy final : public RowWork {
public:
    // A line holds no more than pitch / 2 pixels of 16 bits: width 640 with pitch 1000 gives 500
    // columns.
    SurfaceCopy(const LockedSurface& surface, const uint16_t* pixels, int32_t width, bool doubleDown,
                CopyRowKernel copyRow)
        : base_(static_cast<uint8_t*>(surface.bits)), pitch_(static_cast<size_t>(surface.pitch)),
          columns_(std::min({kDisplayWidth, surface.width, surface.pitch / 2})),
          lines_(std::min(kDisplayHeight, surface.height)), pixels_(pixels), width_(width),
          doubleDown_(doubleDown), copyRow_(copyRow) {}

    void RunRows(int32_t top, int32_t bottom) const override {
        const size_t lineBytes = sizeof(uint16_t) * static_cast<size_t>(columns_);
        for (int32_t row = top; row < bottom; ++row) {
            const int32_t line = doubleDown_ ? 2 * row : row;
            // Later rows lie lower still, so this range has nothing more to write.
            if (line >= lines_) {
                return;
            }
            uint8_t* dest = base_ + static_cast<size_t>(line) * pitch_;
            copyRow_(reinterpret_cast<uint16_t*>(dest), pixels_ + static_cast<size_t>(row) * width_,
                     columns_);
            if (doubleDown_ && line + 1 < lines_) {
                std::memcpy(dest + pitch_, dest, lineBytes);
            }
        }
    }

private:
    uint8_t* base_;
    size_t pitch_;
    int32_t columns_;
    int32_t lines_;
    const uint16_t* pixels_;
    int32_t width_;
    bool doubleDown_;
    CopyRowKernel copyRow_;
};

} // namespace

void CSoftRenderer::CopyToSurface(const LockedSurface& surface) const {
    const uint32_t masks = surface.redMask | surface.greenMask | surface.blueMask;
    if ((masks != 0x7FFF && masks != 0xFFFF) || surface.bits == nullptr ||
        reinterpret_cast<uintptr_t>(surface.bits) % 2 != 0 || surface.pitch <= 0 || surface.pitch % 2 != 0 ||
        surface.width <= 0 || surface.height <= 0) {
        // The recorded calls are drawn even when nothing is copied, so on return their textures
        // may change either way.
        Flush();
        return;
    }
    const CopyRowKernel copyRow = kernels_->copyRow[masks == 0xFFFF ? 1 : 0][width_ < kDisplayWidth ? 1 : 0];
    const SurfaceCopy copy(surface, pixels_.data(), width_, height_ < kDisplayHeight, copyRow);
    if (parallel_) {
        parallel_->Flush(&copy);
    } else {
        copy.RunRows(0, height_);
    }
}
