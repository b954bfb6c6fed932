/*
 * Prepares 32-bit texels for a device texture. The size comes from the device's caps and the
 * format from its list; ConvertTexels then rewrites the texels in the image's format. PlaceChannel
 * turns each channel mask into a shift and a loss once per image, and Place applies them per
 * texel. The alpha tally made on the way is what IsCutOut judges.
 */
#include "render_d3d/texture/D3DTextureConversion.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr int32_t kDefaultMaxSide = 256;
constexpr uint8_t kClearBelow = 55;
constexpr uint8_t kOpaqueAbove = 200;

// Sides of 0 or less count as 1, since bit_ceil starts from at least 1; 100 gives 128, and 128
// stays 128.
int32_t PowerOfTwoAtLeast(int32_t side) {
    return static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(std::max(side, 1))));
}

// Dropping the low bits before shifting keeps the most significant ones: 200 under mask 0xF800
// (shift 11, loss 3) is 25 << 11 = 0xC800.
uint32_t Place(uint32_t value, uint32_t mask, ChannelPlacement placement) {
    return ((value >> placement.loss) << placement.shift) & mask;
}

} // namespace

TextureSize AdjustTextureSize(const platform::GpuTextureCaps& caps, int32_t width, int32_t height) {
    TextureSize size{width, height};
    if (caps.powerOfTwo) {
        size = {PowerOfTwoAtLeast(width), PowerOfTwoAtLeast(height)};
    }
    // The limit follows the rounding: with no reported maximum, 300 x 100 becomes 512 x 128, then
    // 256 x 128, and 256 x 256 if the device wants squares.
    size.width = std::min(size.width, caps.maxWidth > 0 ? caps.maxWidth : kDefaultMaxSide);
    size.height = std::min(size.height, caps.maxHeight > 0 ? caps.maxHeight : kDefaultMaxSide);
    if (caps.square) {
        size.width = size.height = std::max(size.width, size.height);
    }
    return size;
}

void ChooseTextureFormat(std::span<const platform::GpuTextureFormat> formats, TextureFormatRequest& request) {
    for (const platform::GpuTextureFormat& format : formats) {
        const bool hasAlpha = format.alphaMask != 0;
        // The first match wins, so the order of formats matters. Without a match the request is
        // not written at all, so found must be 0 on entry.
        if (format.bitsPerPixel >= 16 && static_cast<uint32_t>(format.bitsPerPixel) == request.bitCount &&
            hasAlpha == (request.alphaWanted != 0)) {
            request.format = format;
            request.found = 1;
            return;
        }
    }
}

ChannelPlacement PlaceChannel(uint32_t mask) {
    // A loss of 8 shifts out the whole 8-bit value, so a channel the format lacks adds nothing to
    // the pixel.
    if (mask == 0) {
        return {0, 8};
    }
    const int32_t low = std::countr_zero(mask);
    const int32_t high = 31 - std::countl_zero(mask);
    // Mask 0x07E0 spans bits 5 to 10, six bits, so it gives shift 5 and loss 2. Masks of eight
    // bits or more lose nothing.
    return {low, std::max(0, 8 - (high - low + 1))};
}

AlphaCensus ConvertTexels(const uint8_t* texels, const GammaTables& gamma, platform::GpuImage& image) {
    const platform::GpuTextureFormat& format = image.Format();
    const ChannelPlacement red = PlaceChannel(format.redMask);
    const ChannelPlacement green = PlaceChannel(format.greenMask);
    const ChannelPlacement blue = PlaceChannel(format.blueMask);
    const ChannelPlacement alpha = PlaceChannel(format.alphaMask);
    const bool wide = format.bitsPerPixel == 32;
    AlphaCensus census;
    for (int32_t y = 0; y < image.Height(); ++y) {
        // Destination rows are a pitch apart, which may exceed the pixel bytes of a row; source
        // rows follow each other without padding.
        uint8_t* row = image.Bits() + static_cast<size_t>(y) * static_cast<size_t>(image.Pitch());
        for (int32_t x = 0; x < image.Width(); ++x) {
            const uint8_t* texel =
                texels +
                (static_cast<size_t>(y) * static_cast<size_t>(image.Width()) + static_cast<size_t>(x)) * 4;
            const uint8_t a = texel[3];
            // Both limits are exclusive: alpha 55 and alpha 200 count as semi-transparent. The raw
            // alpha is used, not a gamma-corrected one.
            if (a < kClearBelow) {
                ++census.clear;
            } else if (a > kOpaqueAbove) {
                ++census.opaque;
            } else {
                ++census.semi;
            }
            const uint32_t pixel = Place(gamma.red[texel[0]], format.redMask, red) |
                                   Place(gamma.green[texel[1]], format.greenMask, green) |
                                   Place(gamma.blue[texel[2]], format.blueMask, blue) |
                                   Place(a, format.alphaMask, alpha);
            if (wide) {
                std::memcpy(row + 4 * static_cast<size_t>(x), &pixel, 4);
            } else {
                const auto narrow = static_cast<uint16_t>(pixel);
                std::memcpy(row + 2 * static_cast<size_t>(x), &narrow, 2);
            }
        }
    }
    return census;
}

bool IsCutOut(const AlphaCensus& census) {
    const auto n = static_cast<double>(census.clear + census.semi + census.opaque);
    // The n > 0 test comes first to keep an empty census out of the divisions. Of 100 texels, 20
    // clear, 75 opaque and 5 semi-transparent pass; with 10 semi-transparent they fail.
    return n > 0 && census.clear / n > 0.15 && census.opaque / n > 0.15 && census.semi / n < 0.1;
}
