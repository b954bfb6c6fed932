#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Channel layout of a surface's pixels.
struct PixelFormat {
    std::int32_t bitsPerPixel = 0;
    std::uint32_t redMask = 0;
    std::uint32_t greenMask = 0;
    std::uint32_t blueMask = 0;

    friend bool operator==(const PixelFormat&, const PixelFormat&) = default;
};

inline constexpr PixelFormat kRgb555{16, 0x7C00, 0x03E0, 0x001F};
inline constexpr PixelFormat kRgb565{16, 0xF800, 0x07E0, 0x001F};
inline constexpr PixelFormat kXrgb8888{32, 0x00FF0000, 0x0000FF00, 0x000000FF};

// What a lock gives: the first line, the bytes from one line to the next, the size and the format.
struct SurfaceLock {
    std::uint8_t* bits = nullptr;
    std::int32_t pitch = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    PixelFormat format;
};

// A display surface in ordinary memory: 16 or 32 bits per pixel, lines without gaps.
class DisplaySurface {
public:
    static constexpr std::int32_t kLargestSide = 16384;

    // Null when a side is not 1 .. kLargestSide or the format is neither 16 nor 32 bits per pixel.
    static std::unique_ptr<DisplaySurface> Create(std::int32_t width, std::int32_t height,
                                                  PixelFormat format);

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    std::int32_t Pitch() const { return pitch_; }
    const PixelFormat& Format() const { return format_; }

    // Locks the whole surface; false while it is locked already.
    bool Lock(SurfaceLock& lock);
    void Unlock() { locked_ = false; }
    bool IsLocked() const { return locked_; }

    // The pixels, for presenting the surface and for tests reading it back.
    const std::uint8_t* Bits() const { return bits_.data(); }
    std::uint8_t* Bits() { return bits_.data(); }

private:
    DisplaySurface(std::int32_t width, std::int32_t height, PixelFormat format);

    std::int32_t width_;
    std::int32_t height_;
    std::int32_t pitch_;
    PixelFormat format_;
    std::vector<std::uint8_t> bits_;
    bool locked_ = false;
};

} // namespace platform
