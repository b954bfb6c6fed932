#include "devices/movie/MoviePlacement.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
    const char* what;
    int32_t surfaceWidth, surfaceHeight, movieWidth, movieHeight;
    platform::MovieRect expected;
};

TEST(MoviePlacementTest, CentresAndFitsTheMovie) {
    const PlacementCase cases[] = {
        {"same size", 640, 480, 640, 480, {0, 0, 640, 480}},
        {"smaller, even differences", 640, 480, 320, 240, {160, 120, 320, 240}},
        {"odd differences round down", 65, 49, 32, 24, {16, 12, 32, 24}},
        {"wider than the surface", 64, 48, 96, 64, {0, 3, 64, 42}},
        {"taller than the surface", 64, 48, 40, 96, {22, 0, 20, 48}},
        {"larger both ways, same shape", 320, 240, 640, 480, {0, 0, 320, 240}},
        {"only one side too large", 640, 240, 320, 480, {240, 0, 160, 240}},
        {"a sliver stays one pixel high", 100, 100, 4000, 1, {0, 49, 100, 1}},
        {"no movie", 640, 480, 0, 480, {}},
        {"no surface", 0, 480, 320, 240, {}},
    };
    for (const PlacementCase& c : cases) {
        EXPECT_EQ(PlaceMovie(c.surfaceWidth, c.surfaceHeight, c.movieWidth, c.movieHeight), c.expected)
            << c.what;
    }
}

} // namespace
