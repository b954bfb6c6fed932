#pragma once

#include "render_soft/raster/FrameSize.h"
#include "render_soft/raster/Primitives.h"
#include "render_soft/raster/SoftRenderer.h"
#include "render_soft/raster/SpanKernels.h"
#include "render_soft/raster/TextureTable.h"
#include "tests/support/RasterBenchInputs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rastertest {

inline constexpr SoftFrameSize kAllSizes[] = {SoftFrameSize::Size320x240, SoftFrameSize::Size640x240,
                                              SoftFrameSize::Size640x480};

inline std::string SizeName(SoftFrameSize size) {
    return std::to_string(FrameWidth(size)) + "x" + std::to_string(FrameHeight(size));
}

// The vector span paths, whether or not this target and processor have them.
inline constexpr SpanPath kVectorPaths[] = {SpanPath::Simd, SpanPath::Avx2};

// Tests that compare a vector path (the parameter) with the scalar one; skipped where the path is missing.
class VectorPathTest : public ::testing::TestWithParam<SpanPath> {
protected:
    void SetUp() override {
        if (!SpanPathExists(GetParam())) {
            GTEST_SKIP() << "no " << SpanPathName(GetParam()) << " span path on this target or processor";
        }
    }
};

inline constexpr uint16_t Rgb555(int red, int green, int blue) {
    return static_cast<uint16_t>((red << 10) | (green << 5) | blue);
}
inline int Red(uint16_t pixel) {
    return (pixel >> 10) & 31;
}
inline int Green(uint16_t pixel) {
    return (pixel >> 5) & 31;
}
inline int Blue(uint16_t pixel) {
    return pixel & 31;
}

// Texels that survive modulation by white in the per-texel and keyed spans: each channel t of 12..31 comes
// out as level t - 1 whatever the dither, so a drawn pixel tells which texel (index < 8000) it shows.
inline uint16_t IndexTexel(int index) {
    return Rgb555(12 + index % 20, 12 + index / 20 % 20, 12 + index / 400);
}
inline int TexelIndex(uint16_t pixel) {
    return (Red(pixel) - 11) + 20 * (Green(pixel) - 11) + 400 * (Blue(pixel) - 11);
}

inline GT3Vertex Vt(int32_t x, int32_t y, uint32_t colour, uint16_t u = 0, uint16_t v = 0) {
    return {x, y, colour, u, v};
}
inline G3Vertex Vg(int32_t x, int32_t y, uint32_t colour) {
    return {x, y, colour};
}

inline constexpr uint32_t kWhite = 0xF8F8F8;

// A texture whose flags follow its texels: 0 clear, bit 15 semi-transparent, anything else opaque.
inline TextureEntry MakeTexture(int32_t width, int32_t height,
                                const std::function<uint16_t(int, int)>& texel) {
    TextureEntry entry;
    entry.width = width;
    entry.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint16_t value = texel(x, y);
            entry.texels.push_back(value);
            if (value == 0) {
                entry.hasClear = 1;
            } else if (value & 0x8000) {
                entry.hasSemi = 1;
            } else {
                entry.hasOpaque = 1;
            }
        }
    }
    return entry;
}

inline uint16_t PixelAt(const CSoftRenderer& renderer, int x, int y) {
    return renderer.Pixels()[static_cast<size_t>(y) * renderer.Width() + x];
}

// The drawn pixels (non-zero on a black buffer) of a rectangle, one string per row: '#' drawn, '.' not.
inline std::vector<std::string> Coverage(const CSoftRenderer& renderer, int x0, int y0, int width,
                                         int height) {
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + height; ++y) {
        std::string row;
        for (int x = x0; x < x0 + width; ++x) {
            row += PixelAt(renderer, x, y) != 0 ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

inline int CountDrawn(const CSoftRenderer& renderer) {
    int drawn = 0;
    for (int i = 0; i < renderer.PixelCount(); ++i) {
        drawn += renderer.Pixels()[i] != 0;
    }
    return drawn;
}

} // namespace rastertest
