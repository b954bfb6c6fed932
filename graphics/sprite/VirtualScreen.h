#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// 2D positions are given on a virtual screen 4000 units across and 3000 down; image sizes in texels of a
// 512 x 256 screen. Conversions multiply first and truncate the quotient toward zero.
inline constexpr int32_t kVirtualScreenWidth = 4000;
inline constexpr int32_t kVirtualScreenHeight = 3000;
inline constexpr int32_t kFrameScreenWidth = 512;
inline constexpr int32_t kFrameScreenHeight = 256;

// Positions and extents from data or callers may lie far off the screen: sums are held to the 32-bit range.
inline int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

inline int32_t SaturatingAdd(int32_t a, int32_t b) {
    return ClampToInt32(int64_t{a} + b);
}

inline int32_t ScaleDivide(int32_t value, int32_t size, int32_t units) {
    return ClampToInt32(int64_t{value} * size / units);
}

inline int32_t VirtualToPixelX(int32_t x, int32_t screenWidth) {
    return ScaleDivide(x, screenWidth, kVirtualScreenWidth);
}

inline int32_t VirtualToPixelY(int32_t y, int32_t screenHeight) {
    return ScaleDivide(y, screenHeight, kVirtualScreenHeight);
}

// Pixel size of an image of the given texel size.
inline int32_t FramePixelWidth(int32_t texels, int32_t screenWidth) {
    return ScaleDivide(screenWidth, texels, kFrameScreenWidth);
}

inline int32_t FramePixelHeight(int32_t texels, int32_t screenHeight) {
    return ScaleDivide(screenHeight, texels, kFrameScreenHeight);
}

// Pixel extents back in virtual units; 0 on a screen of no size.
inline int32_t PixelToVirtualX(int32_t pixels, int32_t screenWidth) {
    return screenWidth != 0 ? ScaleDivide(pixels, kVirtualScreenWidth, screenWidth) : 0;
}

inline int32_t PixelToVirtualY(int32_t pixels, int32_t screenHeight) {
    return screenHeight != 0 ? ScaleDivide(pixels, kVirtualScreenHeight, screenHeight) : 0;
}
