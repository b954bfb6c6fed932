#pragma once

#include "platform/display/DisplaySurface.h"

#include <cstdint>

namespace platform {

// The surface layouts movie pictures are converted to.
enum class MovieSurfaceType { Unsupported, Rgb555, Rgb565 };

inline MovieSurfaceType MovieSurfaceTypeOf(const PixelFormat& format) {
    if (format == kRgb555) {
        return MovieSurfaceType::Rgb555;
    }
    return format == kRgb565 ? MovieSurfaceType::Rgb565 : MovieSurfaceType::Unsupported;
}

// Where on a surface a movie picture goes, in pixels.
struct MovieRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const MovieRect&, const MovieRect&) = default;
};

// 16-bit surface memory a picture is copied into: the first line, the bytes from one line to the next,
// the size in pixels and the layout.
struct MovieTarget {
    std::uint8_t* bits = nullptr;
    std::int32_t pitch = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    MovieSurfaceType type = MovieSurfaceType::Unsupported;
};

} // namespace platform
