/*
 * Packs source texels into 16-bit words: bit 15 for semi-transparency, then five bits each of red,
 * green and blue. The result is built in a separate array and moved into the row at the end, so a
 * failed allocation leaves the row intact.
 */
#include "render_soft/frame/SoftTextureConversion.h"

#include <new>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kOpaqueAlpha = 170;
constexpr uint32_t kSemiAlpha = 85;

} // namespace

bool ConvertTexture(TextureEntry& row, uint32_t width, uint32_t height, const uint8_t* texels,
                    const GammaTables& gamma) {
    const size_t count = size_t{width} * size_t{height};
    std::vector<uint16_t> converted;
    try {
        converted.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    int32_t hasOpaque = 0;
    int32_t hasClear = 0;
    int32_t hasSemi = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* source = texels + 4 * i;
        uint32_t r = gamma.red[source[0]] >> 3;
        uint32_t g = gamma.green[source[1]] >> 3;
        uint32_t b = gamma.blue[source[2]] >> 3;
        const uint32_t alpha = source[3];
        uint32_t semi = 0;
        if (alpha >= kOpaqueAlpha) {
            hasOpaque = 1;
            // An opaque black would pack to 0, the word for clear, so it gets the smallest blue
            // instead.
            if (r == 0 && g == 0 && b == 0) {
                b = 1;
            }
        } else if (alpha < kSemiAlpha) {
            hasClear = 1;
            r = g = b = 0;
        } else {
            // Black needs no such change here, because bit 15 already makes the word differ from
            // 0.
            hasSemi = 1;
            semi = 1;
        }
        // Semi-transparent with r 31, g 0, b 2 gives 32768 + 31744 + 2 = 0xFC02.
        converted[i] = static_cast<uint16_t>(semi * 32768 + r * 1024 + g * 32 + b);
    }
    row.width = static_cast<int32_t>(width);
    row.height = static_cast<int32_t>(height);
    row.texels = std::move(converted);
    row.hasOpaque = hasOpaque;
    row.hasClear = hasClear;
    row.hasSemi = hasSemi;
    return true;
}
