#pragma once

#include "platform/movie/MovieSurface.h"

#include <cstddef>
#include <cstdint>

struct AVFrame;
struct SwsContext;

namespace platform {

// Converts decoded pictures to 16-bit surface pixels, scaled to the rectangle they are given. The
// conversion writes into a buffer of its own, and only the rectangle's pixels are copied to the surface.
class MoviePicture {
public:
    MoviePicture() = default;
    ~MoviePicture();
    MoviePicture(const MoviePicture&) = delete;
    MoviePicture& operator=(const MoviePicture&) = delete;

    // False, with nothing written, when the rectangle does not lie inside the target, the target is not a
    // 16-bit layout the movie can use or the picture cannot be converted.
    bool Copy(const AVFrame& picture, const MovieTarget& target, const MovieRect& rect);

private:
    bool Reserve(std::size_t bytes);

    SwsContext* scaler_ = nullptr;
    std::uint8_t* scratch_ = nullptr;
    std::size_t scratchSize_ = 0;
};

} // namespace platform
