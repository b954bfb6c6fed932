#pragma once

#include <cstdint>
#include <functional>

namespace d3dtest {

// Per channel, the factor that takes a software frame's mean to the hardware frame's.
struct SoftScale {
    SoftScale(double all) : red(all), green(all), blue(all) {}
    SoftScale(double r, double g, double b) : red(r), green(g), blue(b) {}
    double red, green, blue;
};

// A rectangle of the screen, left and top inclusive, right and bottom exclusive.
struct Region {
    const char* name;
    int32_t left, top, right, bottom;
    SoftScale softScale; // the software frame's means times this compare with the hardware frame's
};

struct RegionSummary {
    double red = 0, green = 0, blue = 0; // mean channel 0..255
    double coverage = 0;                 // share of pixels that are not black
};

// The summary of the region's pixels, 0xRRGGBB each.
inline RegionSummary Summarise(const Region& region, const std::function<uint32_t(int32_t, int32_t)>& pixel) {
    RegionSummary summary;
    int64_t count = 0;
    for (int32_t y = region.top; y < region.bottom; ++y) {
        for (int32_t x = region.left; x < region.right; ++x) {
            const uint32_t c = pixel(x, y);
            summary.red += (c >> 16) & 0xFF;
            summary.green += (c >> 8) & 0xFF;
            summary.blue += c & 0xFF;
            summary.coverage += c != 0 ? 1 : 0;
            ++count;
        }
    }
    for (double* value : {&summary.red, &summary.green, &summary.blue, &summary.coverage}) {
        *value /= static_cast<double>(count);
    }
    return summary;
}

// An RGB565 pixel as 0xRRGGBB.
inline uint32_t Expand565(uint16_t pixel) {
    const uint32_t r = (pixel >> 11) * 255 / 31;
    const uint32_t g = ((pixel >> 5) & 63) * 255 / 63;
    const uint32_t b = (pixel & 31) * 255 / 31;
    return r << 16 | g << 8 | b;
}

} // namespace d3dtest
