/*
 * Hands out zero-filled pixel memory of a checked size and format, with one lock at a time: Create
 * checks, the private constructor allocates, and Lock lends the memory until Unlock.
 */
#include "platform/display/DisplaySurface.h"

namespace platform {

std::unique_ptr<DisplaySurface> DisplaySurface::Create(std::int32_t width, std::int32_t height,
                                                       PixelFormat format) {
    if (width < 1 || width > kLargestSide || height < 1 || height > kLargestSide) {
        return nullptr;
    }
    if (format.bitsPerPixel != 16 && format.bitsPerPixel != 32) {
        return nullptr;
    }
    return std::unique_ptr<DisplaySurface>(new DisplaySurface(width, height, format));
}

// Create's limits keep the pitch at 16384 * 4 = 65536 bytes or less; 640 pixels of 16 bits give
// 1280.
DisplaySurface::DisplaySurface(std::int32_t width, std::int32_t height, PixelFormat format)
    : width_(width), height_(height), pitch_(width * (format.bitsPerPixel / 8)), format_(format),
      bits_(static_cast<std::size_t>(pitch_) * static_cast<std::size_t>(height), 0) {}

bool DisplaySurface::Lock(SurfaceLock& lock) {
    if (locked_) {
        return false;
    }
    locked_ = true;
    lock = {bits_.data(), pitch_, width_, height_, format_};
    return true;
}

} // namespace platform
