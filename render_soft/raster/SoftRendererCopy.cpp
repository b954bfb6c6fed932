#include "render_soft/raster/SoftRenderer.h"

#include <algorithm>
#include <cstring>

void CSoftRenderer::CopyToSurface(const LockedSurface& surface) const {
    Flush();
    const uint32_t masks = surface.redMask | surface.greenMask | surface.blueMask;
    if (masks != 0x7FFF && masks != 0xFFFF) {
        return;
    }
    if (surface.bits == nullptr || reinterpret_cast<uintptr_t>(surface.bits) % 2 != 0 || surface.pitch <= 0 ||
        surface.pitch % 2 != 0 || surface.width <= 0 || surface.height <= 0) {
        return;
    }
    const int32_t columns = std::min({kDisplayWidth, surface.width, surface.pitch / 2});
    const int32_t lines = std::min(kDisplayHeight, surface.height);
    const bool doubleAcross = width_ < kDisplayWidth;
    const bool doubleDown = height_ < kDisplayHeight;
    const CopyRowKernel copyRow = kernels_->copyRow[masks == 0xFFFF ? 1 : 0][doubleAcross ? 1 : 0];
    const size_t lineBytes = sizeof(uint16_t) * static_cast<size_t>(columns);

    auto* base = static_cast<uint8_t*>(surface.bits);
    for (int32_t row = 0; row < height_; ++row) {
        const int32_t line = doubleDown ? 2 * row : row;
        if (line >= lines) {
            break;
        }
        uint8_t* dest = base + static_cast<size_t>(line) * static_cast<size_t>(surface.pitch);
        copyRow(reinterpret_cast<uint16_t*>(dest), pixels_.data() + static_cast<size_t>(row) * width_,
                columns);
        if (doubleDown && line + 1 < lines) {
            std::memcpy(dest + surface.pitch, dest, lineBytes);
        }
    }
}
