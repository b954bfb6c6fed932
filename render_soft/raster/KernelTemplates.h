#pragma once

// The blend formulas and row loops, written once over a lane type (ScalarLanes, Sse2Lanes, NeonLanes) so
// that every path computes the same bits. Included only by the files that instantiate a kernel set.

#include "render_soft/raster/SpanKernels.h"

#include <cstring>

namespace raster {

template <class L>
struct Rgb {
    L red;
    L green;
    L blue;
};

template <class L>
Rgb<L> SplitChannels(L pixel) {
    const L mask = L::Splat(31);
    return {ShiftRight<10>(pixel) & mask, ShiftRight<5>(pixel) & mask, pixel & mask};
}

// Each channel's X becomes the level X >> 11 in RGB555; bit 15 stays clear.
template <class L>
L PackLevels(L red, L green, L blue) {
    return (ShiftRight<1>(red) & L::Splat(0x7C00)) | (ShiftRight<6>(green) & L::Splat(0x03E0)) |
           ShiftRight<11>(blue);
}

// P = floor((c >> 1) x t / 64): the texel channel t modulated by the colour c. P is at most 15871, so
// 4P + D and 2P + Dh + 1024 d fit in 16 bits; the sums that can pass 65535 saturate.
template <class L>
L Modulate(L c, L t) {
    return MultiplyHigh(ShiftRight<1>(c), ShiftLeft<10>(t));
}

template <class L>
struct PixelInput {
    L dest;
    L texel;
    Rgb<L> colour;
    L dither;     // D = 512 K - 1, or 0 where K is 0
    L halfDither; // Dh = 256 K - 1, or 0 where K is 0
};

// Applies channel(c, t, d, D, Dh) -> X to the three channels and packs the levels.
template <class L, class Channel>
L BlendChannels(const PixelInput<L>& in, Channel channel) {
    const Rgb<L> d = SplitChannels(in.dest);
    const Rgb<L> t = SplitChannels(in.texel);
    return PackLevels(channel(in.colour.red, t.red, d.red, in.dither, in.halfDither),
                      channel(in.colour.green, t.green, d.green, in.dither, in.halfDither),
                      channel(in.colour.blue, t.blue, d.blue, in.dither, in.halfDither));
}

struct G3Opaque {
    static constexpr bool kTextured = false;
    template <class L>
    static L Pixel(const PixelInput<L>& in) {
        return BlendChannels(in, [](L c, L, L, L dither, L) { return AddSaturate(c, dither); });
    }
};

struct G3Add {
    static constexpr bool kTextured = false;
    template <class L>
    static L Pixel(const PixelInput<L>& in) {
        return BlendChannels(in, [](L c, L, L d, L dither, L) {
            return AddSaturate(AddSaturate(c, dither), ShiftLeft<11>(d));
        });
    }
};

struct G3Half {
    static constexpr bool kTextured = false;
    template <class L>
    static L Pixel(const PixelInput<L>& in) {
        return BlendChannels(in, [](L c, L, L d, L dither, L) {
            return AddSaturate(AddSaturate(ShiftRight<1>(c), dither), ShiftLeft<10>(d));
        });
    }
};

struct GT3Opaque {
    static constexpr bool kTextured = true;
    template <class L>
    static L Pixel(const PixelInput<L>& in) {
        return BlendChannels(in,
                             [](L c, L t, L, L dither, L) { return ShiftLeft<2>(Modulate(c, t)) + dither; });
    }
};

// Writes only where the modulated texel is not black.
struct GT3Keyed {
    static constexpr bool kTextured = true;
    template <class L>
    static L Pixel(const PixelInput<L>& in) {
        const L out = BlendChannels(in, [](L c, L t, L, L, L) { return ShiftLeft<2>(Modulate(c, t)); });
        return Select(Equal(out, L::Splat(0)), in.dest, out);
    }
};

struct GT3Add {
    static constexpr bool kTextured = true;
    template <class L>
    static L Pixel(const PixelInput<L>& in) {
        return BlendChannels(in, [](L c, L t, L d, L dither, L) {
            return AddSaturate(ShiftLeft<2>(Modulate(c, t)) + dither, ShiftLeft<11>(d));
        });
    }
};

struct GT3Subtract {
    static constexpr bool kTextured = true;
    template <class L>
    static L Pixel(const PixelInput<L>& in) {
        return BlendChannels(in, [](L c, L t, L d, L, L) {
            return SubtractSaturate(ShiftLeft<11>(d), ShiftLeft<2>(Modulate(c, t)));
        });
    }
};

template <class L>
L HalfTexel(const PixelInput<L>& in) {
    return BlendChannels(in, [](L c, L t, L d, L, L halfDither) {
        return ShiftLeft<1>(Modulate(c, t)) + halfDither + ShiftLeft<10>(d);
    });
}

struct GT3Half {
    static constexpr bool kTextured = true;
    template <class L>
    static L Pixel(const PixelInput<L>& in) {
        return HalfTexel(in);
    }
};

// Clear texels keep the destination, semi-transparent ones average, the others replace.
struct GT3PerTexel {
    static constexpr bool kTextured = true;
    template <class L>
    static L Pixel(const PixelInput<L>& in) {
        const L keep =
            BlendChannels(in, [](L, L, L d, L, L halfDither) { return ShiftLeft<11>(d) + halfDither; });
        const L replace = BlendChannels(
            in, [](L c, L t, L, L, L halfDither) { return ShiftLeft<2>(Modulate(c, t)) + halfDither; });
        const L isClear = Equal(in.texel, L::Splat(0));
        const L isSemi = Equal(in.texel & L::Splat(0x8000), L::Splat(0x8000));
        return Select(isClear, keep, Select(isSemi, HalfTexel(in), replace));
    }
};

template <class L, class Op>
void BlendRow(const SpanJob& job) {
    constexpr int kLanes = L::kCount;
    // Dither values from the first column on, long enough to load kLanes of them at any phase 0..3.
    uint16_t dither[kLanes + 3];
    uint16_t halfDither[kLanes + 3];
    for (int i = 0; i < kLanes + 3; ++i) {
        const int k = DitherMatrix[job.y & 3][(job.x + i) & 3];
        dither[i] = static_cast<uint16_t>(k == 0 ? 0 : 512 * k - 1);
        halfDither[i] = static_cast<uint16_t>(k == 0 ? 0 : 256 * k - 1);
    }
    Rgb<L> colour{L::Ramp(job.colour[0], job.colourStep[0]), L::Ramp(job.colour[1], job.colourStep[1]),
                  L::Ramp(job.colour[2], job.colourStep[2])};
    const Rgb<L> step{L::Splat(static_cast<uint16_t>(kLanes * job.colourStep[0])),
                      L::Splat(static_cast<uint16_t>(kLanes * job.colourStep[1])),
                      L::Splat(static_cast<uint16_t>(kLanes * job.colourStep[2]))};

    const auto pixels = [&](const uint16_t* dest, const uint16_t* texels, int32_t phase) {
        L texel = L::Splat(0);
        if constexpr (Op::kTextured) {
            texel = L::Load(texels);
        }
        return Op::Pixel(PixelInput<L>{L::Load(dest), texel, colour, L::Load(dither + phase),
                                       L::Load(halfDither + phase)});
    };
    const auto texelsAt = [&](int32_t i) -> const uint16_t* {
        if constexpr (Op::kTextured) {
            return job.texels + i;
        }
        return nullptr;
    };

    int32_t i = 0;
    for (; i + kLanes <= job.count; i += kLanes) {
        Store(job.dest + i, pixels(job.dest + i, texelsAt(i), i & 3));
        colour = {colour.red + step.red, colour.green + step.green, colour.blue + step.blue};
    }
    if constexpr (kLanes > 1) {
        const int32_t rest = job.count - i;
        if (rest > 0) {
            uint16_t dest[kLanes] = {};
            uint16_t texels[kLanes] = {};
            std::memcpy(dest, job.dest + i, sizeof(uint16_t) * rest);
            if constexpr (Op::kTextured) {
                std::memcpy(texels, job.texels + i, sizeof(uint16_t) * rest);
            }
            Store(dest, pixels(dest, texels, i & 3));
            std::memcpy(job.dest + i, dest, sizeof(uint16_t) * rest);
        }
    }
}

// RGB565 moves red and green up one bit and drops bit 15; RGB555 keeps the pixel as it is.
template <class L, bool k565>
L ConvertPixels(L p) {
    if constexpr (k565) {
        return ShiftLeft<1>(p & L::Splat(0x7FE0)) | (p & L::Splat(0x001F));
    } else {
        return p;
    }
}

template <class L, bool k565>
void CopyRow(uint16_t* dest, const uint16_t* source, int32_t destCount) {
    constexpr int kLanes = L::kCount;
    int32_t i = 0;
    for (; i + kLanes <= destCount; i += kLanes) {
        Store(dest + i, ConvertPixels<L, k565>(L::Load(source + i)));
    }
    if constexpr (kLanes > 1) {
        const int32_t rest = destCount - i;
        if (rest > 0) {
            uint16_t part[kLanes] = {};
            std::memcpy(part, source + i, sizeof(uint16_t) * rest);
            Store(part, ConvertPixels<L, k565>(L::Load(part)));
            std::memcpy(dest + i, part, sizeof(uint16_t) * rest);
        }
    }
}

// Destination pixels 2k and 2k + 1 take source pixel k.
template <class L, bool k565>
void WidenRow(uint16_t* dest, const uint16_t* source, int32_t destCount) {
    constexpr int kLanes = L::kCount;
    int32_t k = 0;
    for (; 2 * (k + kLanes) <= destCount; k += kLanes) {
        StoreDoubled(dest + 2 * k, ConvertPixels<L, k565>(L::Load(source + k)));
    }
    const int32_t rest = destCount - 2 * k;
    if (rest > 0) {
        uint16_t part[kLanes] = {};
        uint16_t doubled[2 * kLanes];
        std::memcpy(part, source + k, sizeof(uint16_t) * ((rest + 1) / 2));
        StoreDoubled(doubled, ConvertPixels<L, k565>(L::Load(part)));
        std::memcpy(dest + 2 * k, doubled, sizeof(uint16_t) * rest);
    }
}

template <class L>
SpanKernels MakeSpanKernels() {
    return {{&BlendRow<L, G3Opaque>, &BlendRow<L, G3Add>, &BlendRow<L, G3Half>, &BlendRow<L, GT3Opaque>,
             &BlendRow<L, GT3Keyed>, &BlendRow<L, GT3Add>, &BlendRow<L, GT3Subtract>, &BlendRow<L, GT3Half>,
             &BlendRow<L, GT3PerTexel>},
            {{&CopyRow<L, false>, &WidenRow<L, false>}, {&CopyRow<L, true>, &WidenRow<L, true>}}};
}

} // namespace raster
