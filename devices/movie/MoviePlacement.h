#pragma once

#include "platform/movie/MovieSurface.h"

#include <cstdint>

// Where a movie's picture goes on a surface: at its own size, centred (an odd difference puts the extra
// pixel right and below); a movie larger than the surface is scaled down to fit, keeping its proportions,
// and centred. An empty rectangle when either size is empty.
platform::MovieRect PlaceMovie(int32_t surfaceWidth, int32_t surfaceHeight, int32_t movieWidth,
                               int32_t movieHeight);
