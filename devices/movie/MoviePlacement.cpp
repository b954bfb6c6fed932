/*
 * Fits a movie picture onto a surface in 64-bit arithmetic, so the products of two 32-bit sides
 * cannot overflow.
 */
#include "devices/movie/MoviePlacement.h"

#include <algorithm>

platform::MovieRect PlaceMovie(int32_t surfaceWidth, int32_t surfaceHeight, int32_t movieWidth,
                               int32_t movieHeight) {
    if (surfaceWidth <= 0 || surfaceHeight <= 0 || movieWidth <= 0 || movieHeight <= 0) {
        return {};
    }
    int64_t width = movieWidth;
    int64_t height = movieHeight;
    if (width > surfaceWidth || height > surfaceHeight) {
        // Limited by whichever side is the tighter fit.
        if (width * surfaceHeight >= height * surfaceWidth) {
            // A 1280 x 720 movie on a 640 x 480 surface compares 614400 with 460800, so the width
            // limits: 640 x 360, placed at 0, 60. The minimum of 1 keeps an extremely flat picture
            // from vanishing.
            height = std::max<int64_t>(1, height * surfaceWidth / width);
            width = surfaceWidth;
        } else {
            width = std::max<int64_t>(1, width * surfaceHeight / height);
            height = surfaceHeight;
        }
    }
    return {static_cast<int32_t>((surfaceWidth - width) / 2),
            static_cast<int32_t>((surfaceHeight - height) / 2), static_cast<int32_t>(width),
            static_cast<int32_t>(height)};
}
