#pragma once

#include "platform/gpu/GpuTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Pixels of a texture format in ordinary memory, rows from the top without gaps.
class GpuImage {
public:
    static constexpr std::int32_t kLargestSide = 16384;

    // Null when a side is not 1 .. kLargestSide or the format has neither 16 nor 32 bits per pixel.
    static std::unique_ptr<GpuImage> Create(std::int32_t width, std::int32_t height,
                                            const GpuTextureFormat& format);

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    std::int32_t Pitch() const { return pitch_; }
    const GpuTextureFormat& Format() const { return format_; }
    std::uint8_t* Bits() { return bits_.data(); }
    const std::uint8_t* Bits() const { return bits_.data(); }

    // Fills this image with source stretched over it, nearest pixel; nothing when the formats differ.
    void StretchFrom(const GpuImage& source);

private:
    GpuImage(std::int32_t width, std::int32_t height, const GpuTextureFormat& format);

    std::int32_t width_;
    std::int32_t height_;
    std::int32_t pitch_;
    GpuTextureFormat format_;
    std::vector<std::uint8_t> bits_;
};

} // namespace platform
