/*
 * Holds texture pixels in a plain byte vector and resamples one image into another of the same
 * format.
 */
#include "platform/gpu/GpuImage.h"

#include <cstring>

namespace platform {

std::unique_ptr<GpuImage> GpuImage::Create(std::int32_t width, std::int32_t height,
                                           const GpuTextureFormat& format) {
    if (width < 1 || width > kLargestSide || height < 1 || height > kLargestSide ||
        (format.bitsPerPixel != 16 && format.bitsPerPixel != 32)) {
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<GpuImage>(new GpuImage(width, height, format));
}

// bits_ is sized from pitch_, so pitch_ must stay declared before it. The vector starts zeroed.
GpuImage::GpuImage(std::int32_t width, std::int32_t height, const GpuTextureFormat& format)
    : width_(width), height_(height), pitch_(width * (format.bitsPerPixel / 8)), format_(format),
      bits_(static_cast<std::size_t>(pitch_) * static_cast<std::size_t>(height)) {}

void GpuImage::StretchFrom(const GpuImage& source) {
    if (!(source.format_ == format_)) {
        return;
    }
    const std::size_t bytesPerPixel = static_cast<std::size_t>(format_.bitsPerPixel / 8);
    for (std::int32_t y = 0; y < height_; ++y) {
        // Rounds down, so the result stays below the source height: 4 rows from 2 take rows 0, 0,
        // 1, 1, and 2 rows from 4 take rows 0 and 2. Columns work alike.
        const std::int64_t sourceY = std::int64_t{y} * source.height_ / height_;
        const std::uint8_t* from = source.bits_.data() + static_cast<std::size_t>(sourceY) * source.pitch_;
        std::uint8_t* to = bits_.data() + static_cast<std::size_t>(y) * pitch_;
        for (std::int32_t x = 0; x < width_; ++x) {
            const std::int64_t sourceX = std::int64_t{x} * source.width_ / width_;
            std::memcpy(to + x * bytesPerPixel, from + static_cast<std::size_t>(sourceX) * bytesPerPixel,
                        bytesPerPixel);
        }
    }
}

} // namespace platform
