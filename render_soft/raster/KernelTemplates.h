#pragma once

// The blend formulas and row loops, written once over a lane type (ScalarLanes, Sse2Lanes, NeonLanes) so
// that every path computes the same bits. Included only by the files that instantiate a kernel set.

#include "render_soft/raster/LanesScalar.h"
#include "render_soft/raster/SpanKernels.h"
#include "render_soft/raster/SpanSetup.h"

#include <algorithm>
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

// Each channel's X, below 2^(kLevelBit + 5), becomes the level X >> kLevelBit in RGB555; bit 15 stays clear.
template <int kLevelBit = 11, class L>
L PackLevels(L red, L green, L blue) {
    static_assert(kLevelBit == 10 || kLevelBit == 11);
    if constexpr (kLevelBit == 11) {
        red = ShiftRight<1>(red);
    }
    return (red & L::Splat(0x7C00)) | (ShiftRight<kLevelBit - 5>(green) & L::Splat(0x03E0)) |
           ShiftRight<kLevelBit>(blue);
}

// Each texel channel t as t << 9, the form Modulate takes.
template <class L>
Rgb<L> TexelChannels(L texel) {
    const L mask = L::Splat(0x3E00);
    return {ShiftRight<1>(texel) & mask, ShiftLeft<4>(texel) & mask, ShiftLeft<9>(texel) & mask};
}

// P = floor((c >> 1) x t / 64): the texel channel t, given as t << 9, modulated by the colour c. The colours
// of a span are even (the edges' lowest bit cleared, even steps), so (c >> 1) (t << 10) is c (t << 9). P is
// at most 15871, so 4P + D and 2P + Dh + 1024 d fit in 16 bits; the sums that can pass 65535 saturate.
template <class L>
L Modulate(L c, L t) {
    return MultiplyHigh(c, t);
}

template <class L>
struct PixelInput {
    L dest;
    L texel;
    Rgb<L> colour;
    L dither;          // D = 512 K - 1, or 0 where K is 0
    L halfDither;      // Dh = 256 K - 1, or 0 where K is 0
    L levelDither;     // 256 K - 2, or 0 where K is 0
    L halfLevelDither; // 128 K - 2, or 0 where K is 0
};

// Applies channel(c, t << 9, d, D, Dh) -> X to the three channels and packs the levels.
template <class L, class Channel>
[[gnu::always_inline]] inline L BlendChannels(const PixelInput<L>& in, Channel channel) {
    const Rgb<L> d = SplitChannels(in.dest);
    const Rgb<L> t = TexelChannels(in.texel);
    return PackLevels(channel(in.colour.red, t.red, d.red, in.dither, in.halfDither),
                      channel(in.colour.green, t.green, d.green, in.dither, in.halfDither),
                      channel(in.colour.blue, t.blue, d.blue, in.dither, in.halfDither));
}

struct G3Opaque {
    static constexpr bool kTextured = false;
    template <class L>
    [[gnu::always_inline]] static L Pixel(const PixelInput<L>& in) {
        return BlendChannels(in, [](L c, L, L, L dither, L) { return AddSaturate(c, dither); });
    }
};

struct G3Add {
    static constexpr bool kTextured = false;
    template <class L>
    [[gnu::always_inline]] static L Pixel(const PixelInput<L>& in) {
        return BlendChannels(in, [](L c, L, L d, L dither, L) {
            return AddSaturate(AddSaturate(c, dither), ShiftLeft<11>(d));
        });
    }
};

struct G3Half {
    static constexpr bool kTextured = false;
    template <class L>
    [[gnu::always_inline]] static L Pixel(const PixelInput<L>& in) {
        return BlendChannels(in, [](L c, L, L d, L dither, L) {
            return AddSaturate(AddSaturate(ShiftRight<1>(c), dither), ShiftLeft<10>(d));
        });
    }
};

// Q = floor(c t / 64) of each channel, the texel channel t taken in place as t << 10: 2P or 2P + 1. Where
// K is not 0, 2P + Dh and 2P + 128 K - 1 are odd, so Q + 256 K - 2 has the bits from 10 on of 2P + Dh, and
// so the level of 4P + D = 2 (2P + Dh) + 1 in bits 10..14, and Q + 128 K - 2 has the level of 4P + Dh there;
// where K is 0, 2P is even, and Q has them. Both sums are below 32768.
template <class L>
[[gnu::always_inline]] inline Rgb<L> ModulatedChannels(const PixelInput<L>& in) {
    const L mask = L::Splat(0x7C00);
    return {MultiplyHigh(in.colour.red, in.texel & mask),
            MultiplyHigh(in.colour.green, ShiftLeft<5>(in.texel) & mask),
            MultiplyHigh(in.colour.blue, ShiftLeft<10>(in.texel) & mask)};
}

struct GT3Opaque {
    static constexpr bool kTextured = true;
    template <class L>
    [[gnu::always_inline]] static L Pixel(const PixelInput<L>& in) {
        const Rgb<L> q = ModulatedChannels(in);
        return PackLevels<10>(q.red + in.levelDither, q.green + in.levelDither, q.blue + in.levelDither);
    }
};

// Writes only where the modulated texel is not black.
struct GT3Keyed {
    static constexpr bool kTextured = true;
    template <class L>
    [[gnu::always_inline]] static L Pixel(const PixelInput<L>& in) {
        const Rgb<L> q = ModulatedChannels(in);
        const L out = PackLevels<10>(q.red, q.green, q.blue);
        return Select(Equal(out, L::Splat(0)), in.dest, out);
    }
};

struct GT3Add {
    static constexpr bool kTextured = true;
    template <class L>
    [[gnu::always_inline]] static L Pixel(const PixelInput<L>& in) {
        return BlendChannels(in, [](L c, L t, L d, L dither, L) {
            return AddSaturate(ShiftLeft<2>(Modulate(c, t)) + dither, ShiftLeft<11>(d));
        });
    }
};

struct GT3Subtract {
    static constexpr bool kTextured = true;
    template <class L>
    [[gnu::always_inline]] static L Pixel(const PixelInput<L>& in) {
        return BlendChannels(in, [](L c, L t, L d, L, L) {
            return SubtractSaturate(ShiftLeft<11>(d), ShiftLeft<2>(Modulate(c, t)));
        });
    }
};

// The levels of 2P + Dh + 1024 d, from Q (ModulatedChannels).
template <class L>
[[gnu::always_inline]] inline L HalfTexel(const PixelInput<L>& in, const Rgb<L>& q) {
    const Rgb<L> d = SplitChannels(in.dest);
    return PackLevels(q.red + in.levelDither + ShiftLeft<10>(d.red),
                      q.green + in.levelDither + ShiftLeft<10>(d.green),
                      q.blue + in.levelDither + ShiftLeft<10>(d.blue));
}

struct GT3Half {
    static constexpr bool kTextured = true;
    template <class L>
    [[gnu::always_inline]] static L Pixel(const PixelInput<L>& in) {
        return HalfTexel(in, ModulatedChannels(in));
    }
};

// Clear texels keep the destination, semi-transparent ones average, the others replace.
struct GT3PerTexel {
    static constexpr bool kTextured = true;
    template <class L>
    [[gnu::always_inline]] static L Pixel(const PixelInput<L>& in) {
        const L keep =
            BlendChannels(in, [](L, L, L d, L, L halfDither) { return ShiftLeft<11>(d) + halfDither; });
        const Rgb<L> q = ModulatedChannels(in);
        const L replace = PackLevels<10>(q.red + in.halfLevelDither, q.green + in.halfLevelDither,
                                         q.blue + in.halfLevelDither);
        const L isClear = Equal(in.texel, L::Splat(0));
        const L isSemi = Equal(in.texel & L::Splat(0x8000), L::Splat(0x8000));
        return Select(isClear, keep, Select(isSemi, HalfTexel(in, q), replace));
    }
};

// Copies count < 2 kChunk pixels in pieces of fixed size, largest first.
template <int kChunk>
void CopyPart(uint16_t* to, const uint16_t* from, int32_t count) {
    if constexpr (kChunk > 0) {
        if ((count & kChunk) != 0) {
            std::memcpy(to, from, sizeof(uint16_t) * kChunk);
            to += kChunk;
            from += kChunk;
        }
        CopyPart<kChunk / 2>(to, from, count);
    }
}

// Dither values of each row phase from column phase 0 on, long enough to load kLanes of them at any
// phase 0..3.
template <int kLanes>
struct DitherRows {
    uint16_t dither[4][kLanes + 3];
    uint16_t halfDither[4][kLanes + 3];
    uint16_t levelDither[4][kLanes + 3];
    uint16_t halfLevelDither[4][kLanes + 3];
};

template <int kLanes>
inline constexpr DitherRows<kLanes> kDitherRows = [] {
    DitherRows<kLanes> rows{};
    for (int y = 0; y < 4; ++y) {
        for (int i = 0; i < kLanes + 3; ++i) {
            const int k = DitherMatrix[y][i & 3];
            rows.dither[y][i] = static_cast<uint16_t>(k == 0 ? 0 : 512 * k - 1);
            rows.halfDither[y][i] = static_cast<uint16_t>(k == 0 ? 0 : 256 * k - 1);
            rows.levelDither[y][i] = static_cast<uint16_t>(k == 0 ? 0 : 256 * k - 2);
            rows.halfLevelDither[y][i] = static_cast<uint16_t>(k == 0 ? 0 : 128 * k - 2);
        }
    }
    return rows;
}();

// The texels of L::kCount pixels at a time, fetched one by one: for lane types without a vector walk, and
// textures too wide for one.
template <class L>
struct TexelsOneByOne {
    TexelWalk walk;

    template <bool kClamp>
    [[gnu::always_inline]] L Fetch() {
        uint16_t texels[L::kCount];
#pragma GCC unroll 16
        for (int k = 0; k < L::kCount; ++k) {
            texels[k] = walk.Next<kClamp>();
        }
        return L::Load(texels);
    }
};

// The texels of pixels first .. first + count - 1 (count below L::kCount) of the span in the first lanes,
// clamped, the spare lanes 0: the partial block at a span's end, walked one by one unless the texel walk
// fetches it itself.
template <class L>
[[gnu::always_inline]] inline L TailTexels(TexelWalk walk, int32_t first, int32_t count) {
    walk.u += static_cast<uint32_t>(first) * walk.du;
    walk.v += static_cast<uint32_t>(first) * walk.dv;
    uint64_t words[L::kCount / 4] = {};
    for (int32_t k = 0; k < count; ++k) {
        words[k >> 2] |= uint64_t{walk.Next<true>()} << (16 * (k & 3));
    }
    return L::FromWords(words);
}

// Untextured spans fetch nothing.
template <class L>
struct NoTexels {
    template <bool kClamp>
    L Fetch() {
        return L::Splat(0);
    }
};

// kClamp false when the caller knows that every pixel's texel coordinates lie inside the texture.
template <class L, class Op, bool kClamp, class Texels>
void BlendRow(const SpanJob& job, Texels texels) {
    constexpr int kLanes = L::kCount;
    const uint16_t* dither = kDitherRows<kLanes>.dither[job.y & 3];
    const uint16_t* halfDither = kDitherRows<kLanes>.halfDither[job.y & 3];
    const uint16_t* levelDither = kDitherRows<kLanes>.levelDither[job.y & 3];
    const uint16_t* halfLevelDither = kDitherRows<kLanes>.halfLevelDither[job.y & 3];
    // Blocks start at multiples of kLanes, so with kLanes a multiple of 4 every block has the first one's
    // dither phase.
    L ditherLanes = L::Load(dither + (job.x & 3));
    L halfDitherLanes = L::Load(halfDither + (job.x & 3));
    L levelDitherLanes = L::Load(levelDither + (job.x & 3));
    L halfLevelDitherLanes = L::Load(halfLevelDither + (job.x & 3));
    Rgb<L> colour{L::Ramp(job.colour[0], job.colourStep[0]), L::Ramp(job.colour[1], job.colourStep[1]),
                  L::Ramp(job.colour[2], job.colourStep[2])};

    const auto pixels = [&](L dest, int32_t i, L texel) __attribute__((always_inline)) {
        if constexpr (kLanes % 4 != 0) {
            ditherLanes = L::Load(dither + ((job.x + i) & 3));
            halfDitherLanes = L::Load(halfDither + ((job.x + i) & 3));
            levelDitherLanes = L::Load(levelDither + ((job.x + i) & 3));
            halfLevelDitherLanes = L::Load(halfLevelDither + ((job.x + i) & 3));
        }
        return Op::Pixel(PixelInput<L>{dest, texel, colour, ditherLanes, halfDitherLanes, levelDitherLanes,
                                       halfLevelDitherLanes});
    };

    // Held here, as the vector stores may alias the job.
    uint16_t* const dest = job.dest;
    const int32_t count = job.count;
    const uint16_t blockSteps[3] = {static_cast<uint16_t>(kLanes * job.colourStep[0]),
                                    static_cast<uint16_t>(kLanes * job.colourStep[1]),
                                    static_cast<uint16_t>(kLanes * job.colourStep[2])};
    int32_t i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        const L texel = texels.template Fetch<kClamp>();
        Store(dest + i, pixels(L::Load(dest + i), i, texel));
        // Built in the loop, so that a span shorter than a block does not build them.
        const Rgb<L> step{L::Splat(blockSteps[0]), L::Splat(blockSteps[1]), L::Splat(blockSteps[2])};
        colour = {colour.red + step.red, colour.green + step.green, colour.blue + step.blue};
    }
    if constexpr (kLanes > 1) {
        const int32_t rest = job.count - i;
        if (rest > 0) {
            L texel = L::Splat(0);
            if constexpr (requires { texels.FetchTail(rest); }) {
                texel = texels.FetchTail(rest);
            } else if constexpr (Op::kTextured) {
                texel = TailTexels<L>(job.texels, i, rest);
            }
            StorePart(job.dest + i, pixels(L::LoadPart(job.dest + i, rest), i, texel), rest);
        }
    }
}

// Out of line, so that the row loops of the other walks stay inlined where the span is set up. A lane type
// with a windowed walk also has one whose blocks share a window, taken where it fits.
template <class L, class Op>
[[gnu::noinline]] void BlendWindowedRow(const SpanJob& job) {
    if (L::BlockWindowedTexelWalk::Fits(job.texels, job.count)) {
        BlendRow<L, Op, false>(job, typename L::BlockWindowedTexelWalk(job.texels));
    } else {
        BlendRow<L, Op, false>(job, typename L::WindowedTexelWalk(job.texels));
    }
}

// The lane type's own texel walk where it has one and it fits the texture, else one by one; a span inside the
// texture takes the lane type's windowed walk first, where it has one and it fits the span.
template <class L, class Op, bool kClamp>
void BlendTexturedRow(const SpanJob& job) {
    if constexpr (!kClamp && requires { typename L::WindowedTexelWalk; }) {
        if (L::WindowedTexelWalk::Fits(job.texels, job.count)) {
            BlendWindowedRow<L, Op>(job);
            return;
        }
    }
    if constexpr (requires { typename L::VectorTexelWalk; }) {
        if (L::VectorTexelWalk::Fits(job.texels)) {
            BlendRow<L, Op, kClamp>(job, typename L::VectorTexelWalk(job.texels));
            return;
        }
    }
    BlendRow<L, Op, kClamp>(job, TexelsOneByOne<L>{job.texels});
}

template <class L, class Op>
void BlendJob(const SpanJob& job) {
    if constexpr (Op::kTextured) {
        const TexelWalk& t = job.texels;
        // A span shorter than a block fetches only the partial block, which is clamped anyway.
        if (job.count >= L::kCount && StaysBelow(t.u, t.du, job.count, (uint64_t{t.lastColumn} + 1) << 23) &&
            StaysBelow(t.v, t.dv, job.count, (uint64_t{t.lastRow} + 1) << 23)) {
            BlendTexturedRow<L, Op, false>(job);
        } else {
            BlendTexturedRow<L, Op, true>(job);
        }
    } else {
        BlendRow<L, Op, false>(job, NoTexels<L>{});
    }
}

// Whether the lane type's texel walk fetches a span's partial block in vector form.
template <class L>
constexpr bool kFetchesTail = requires {
    &L::VectorTexelWalk::FetchTail;
};

// Spans too short to repay a lane type's set-up take the next narrower one, down to the scalar row: single
// pixels, and textured spans shorter than a block unless the texel walk fetches partial blocks itself.
template <class L, class Op>
void BlendFittingJob(const SpanJob& job) {
    if constexpr (L::kCount > 1) {
        if (job.count < (Op::kTextured && !kFetchesTail<L> ? L::kCount : 2)) {
            BlendFittingJob<typename L::Narrower, Op>(job);
            return;
        }
    }
    BlendJob<L, Op>(job);
}

template <class L, class Op>
[[gnu::always_inline]] inline void DrawDrawableSpan(const SoftRasterState& state) {
    SpanJob job;
    if (PrepareDrawableSpan(state, Op::kTextured, job)) {
        BlendFittingJob<L, Op>(job);
    }
}

template <class L, class Op>
void DrawSpan(SoftRasterState& state) {
    if (SpanDrawable(state, Op::kTextured)) {
        DrawDrawableSpan<L, Op>(state);
    }
}

// The row walk keeps every row inside the frame buffer and the texture stays the same, so the texture is
// checked once for all rows; the edges move down the rows either way.
template <class L, class Op>
void DrawSpanRows(SoftRasterState& state, int32_t y0, int32_t y1) {
    const bool drawable = TextureDrawable(state, Op::kTextured);
    WalkRows(state, y0, y1, [drawable](SoftRasterState& s) {
        if (drawable) {
            DrawDrawableSpan<L, Op>(s);
        }
    });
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
            CopyPart<kLanes / 2>(part, source + i, rest);
            Store(part, ConvertPixels<L, k565>(L::Load(part)));
            CopyPart<kLanes / 2>(dest + i, part, rest);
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
        CopyPart<kLanes>(part, source + k, (rest + 1) / 2);
        StoreDoubled(doubled, ConvertPixels<L, k565>(L::Load(part)));
        CopyPart<kLanes>(dest + 2 * k, doubled, rest);
    }
}

template <class L, class... Ops>
SpanKernels MakeSpanKernelsOf() {
    return {{&DrawSpan<L, Ops>...},
            {&DrawSpanRows<L, Ops>...},
            {{&CopyRow<L, false>, &WidenRow<L, false>}, {&CopyRow<L, true>, &WidenRow<L, true>}}};
}

// The kernels in SpanMode order.
template <class L>
SpanKernels MakeSpanKernels() {
    return MakeSpanKernelsOf<L, G3Opaque, G3Add, G3Half, GT3Opaque, GT3Keyed, GT3Add, GT3Subtract, GT3Half,
                             GT3PerTexel>();
}

} // namespace raster
