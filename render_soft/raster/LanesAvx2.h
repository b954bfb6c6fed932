#pragma once

// Compiled only with AVX2 enabled (KernelsAvx2.cpp).

#include "render_soft/raster/LanesSse2.h"
#include "render_soft/raster/SpanSetup.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace raster {

class Avx2TexelWalk;
template <int kShared>
class Avx2WindowedTexelWalk;

// Sixteen 16-bit lanes in one AVX2 register.
struct Avx2Lanes {
    static constexpr int kCount = 16;
    using VectorTexelWalk = Avx2TexelWalk;
    using WindowedTexelWalk = Avx2WindowedTexelWalk<8>;
    using BlockWindowedTexelWalk = Avx2WindowedTexelWalk<16>;
    using Narrower = Sse2Lanes;
    __m256i value;

    static Avx2Lanes Splat(uint16_t v) { return {_mm256_set1_epi16(static_cast<short>(v))}; }
    static Avx2Lanes Ramp(uint16_t start, uint16_t step) {
        const __m256i index = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        return {_mm256_add_epi16(Splat(start).value, _mm256_mullo_epi16(Splat(step).value, index))};
    }
    static Avx2Lanes Load(const uint16_t* p) {
        return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))};
    }
    // Lane 4 i + k from the 16-bit part k of words[i], lowest first.
    static Avx2Lanes FromWords(const uint64_t (&words)[4]) {
        return {_mm256_setr_epi64x(static_cast<long long>(words[0]), static_cast<long long>(words[1]),
                                   static_cast<long long>(words[2]), static_cast<long long>(words[3]))};
    }
    // The first count (below 16) lanes from p, the others 0.
    static Avx2Lanes LoadPart(const uint16_t* p, int32_t count) {
        if (count < 8) {
            return {_mm256_zextsi128_si256(Sse2Lanes::LoadPart(p, count).value)};
        }
        return {_mm256_inserti128_si256(_mm256_castsi128_si256(Sse2Lanes::Load(p).value),
                                        Sse2Lanes::LoadPart(p + 8, count - 8).value, 1)};
    }
};

inline void Store(uint16_t* p, Avx2Lanes a) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), a.value);
}
// Writes the first count (below 16) lanes.
inline void StorePart(uint16_t* p, Avx2Lanes a, int32_t count) {
    const Sse2Lanes low{_mm256_castsi256_si128(a.value)};
    if (count < 8) {
        StorePart(p, low, count);
        return;
    }
    Store(p, low);
    StorePart(p + 8, Sse2Lanes{_mm256_extracti128_si256(a.value, 1)}, count - 8);
}
inline void StoreDoubled(uint16_t* p, Avx2Lanes a) {
    // The unpacks work within each 128-bit half: low holds lanes 0..3 and 8..11 doubled, high 4..7
    // and 12..15.
    const __m256i low = _mm256_unpacklo_epi16(a.value, a.value);
    const __m256i high = _mm256_unpackhi_epi16(a.value, a.value);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 16), _mm256_permute2x128_si256(low, high, 0x31));
}

inline Avx2Lanes operator+(Avx2Lanes a, Avx2Lanes b) {
    return {_mm256_add_epi16(a.value, b.value)};
}
inline Avx2Lanes operator&(Avx2Lanes a, Avx2Lanes b) {
    return {_mm256_and_si256(a.value, b.value)};
}
inline Avx2Lanes operator|(Avx2Lanes a, Avx2Lanes b) {
    return {_mm256_or_si256(a.value, b.value)};
}

template <int N>
Avx2Lanes ShiftRight(Avx2Lanes a) {
    return {_mm256_srli_epi16(a.value, N)};
}
template <int N>
Avx2Lanes ShiftLeft(Avx2Lanes a) {
    return {_mm256_slli_epi16(a.value, N)};
}

inline Avx2Lanes AddSaturate(Avx2Lanes a, Avx2Lanes b) {
    return {_mm256_adds_epu16(a.value, b.value)};
}
inline Avx2Lanes SubtractSaturate(Avx2Lanes a, Avx2Lanes b) {
    return {_mm256_subs_epu16(a.value, b.value)};
}
inline Avx2Lanes MultiplyHigh(Avx2Lanes a, Avx2Lanes b) {
    return {_mm256_mulhi_epu16(a.value, b.value)};
}
inline Avx2Lanes Equal(Avx2Lanes a, Avx2Lanes b) {
    return {_mm256_cmpeq_epi16(a.value, b.value)};
}
inline Avx2Lanes Select(Avx2Lanes mask, Avx2Lanes a, Avx2Lanes b) {
    return {_mm256_blendv_epi8(b.value, a.value, mask.value)};
}

// The texels of sixteen pixels at a time, their positions found in 32-bit lanes as column + row x width in
// one 16-bit multiply-add, so the texture is at most 32767 texels wide. The texels are loaded one by one
// into the lanes of two 128-bit halves: on processors whose microcode slows the hardware gather down this
// is the faster way, and it reads exactly the texels the pixels use.
class Avx2TexelWalk {
public:
    static bool Fits(const TexelWalk& walk) { return walk.width <= 32767; }

    explicit Avx2TexelWalk(const TexelWalk& walk)
        : texels_(walk.texels), lastColumn_(_mm256_set1_epi32(static_cast<int>(walk.lastColumn))),
          lastRow_(_mm256_set1_epi32(static_cast<int>(std::min<uint32_t>(walk.lastRow, 511)))),
          widthPairs_(_mm256_set1_epi32(static_cast<int>(1 | walk.width << 16))) {
        SetLanes(walk.u, walk.du, u_, du_);
        SetLanes(walk.v, walk.dv, v_, dv_);
    }

    template <bool kClamp>
    [[gnu::always_inline]] Avx2Lanes Fetch() {
        // As in the SSE2 walk, the indexes go through memory, kept there by the empty asm; they are read
        // back two at a time, which halves the loads.
        alignas(32) uint64_t indexPairs[8];
        StoreIndexes<kClamp>(indexPairs);
        StoreIndexes<kClamp>(indexPairs + 4);
        asm("" : "+m"(indexPairs));
        return {_mm256_inserti128_si256(_mm256_castsi128_si256(LoadTexels(indexPairs)),
                                        LoadTexels(indexPairs + 4), 1)};
    }

    // The texels of the count pixels of the partial block at the span's end, its spare lanes clamped into
    // the texture; a block of at most eight pixels fetches only its lower half, the upper lanes 0.
    [[gnu::always_inline]] Avx2Lanes FetchTail(int32_t count) {
        if (count > 8) {
            return Fetch<true>();
        }
        alignas(32) uint64_t indexPairs[4];
        StoreIndexes<true>(indexPairs);
        asm("" : "+m"(indexPairs));
        return {_mm256_zextsi128_si256(LoadTexels(indexPairs))};
    }

private:
    // Stores the texel indexes of the next eight pixels, two to a word, and moves the walk on past them.
    template <bool kClamp>
    [[gnu::always_inline]] void StoreIndexes(uint64_t* pairs) {
        __m256i column = _mm256_srli_epi32(u_, 23);
        __m256i row = _mm256_srli_epi32(v_, 23);
        if constexpr (kClamp) {
            column = _mm256_min_epu32(column, lastColumn_);
            row = _mm256_min_epu32(row, lastRow_);
        }
        _mm256_store_si256(
            reinterpret_cast<__m256i*>(pairs),
            _mm256_madd_epi16(_mm256_or_si256(column, _mm256_slli_epi32(row, 16)), widthPairs_));
        u_ = _mm256_add_epi32(u_, du_);
        v_ = _mm256_add_epi32(v_, dv_);
    }

    // The eight texels whose indexes pairs holds, in the lanes of one 128-bit half.
    [[gnu::always_inline]] __m128i LoadTexels(const uint64_t* pairs) const {
        const auto texel = [&](int k) -> int {
            const uint64_t pair = pairs[k >> 1];
            return texels_[(k & 1) != 0 ? pair >> 32 : pair & 0xFFFFFFFF];
        };
        __m128i lanes = _mm_cvtsi32_si128(texel(0));
        lanes = _mm_insert_epi16(lanes, texel(1), 1);
        lanes = _mm_insert_epi16(lanes, texel(2), 2);
        lanes = _mm_insert_epi16(lanes, texel(3), 3);
        lanes = _mm_insert_epi16(lanes, texel(4), 4);
        lanes = _mm_insert_epi16(lanes, texel(5), 5);
        lanes = _mm_insert_epi16(lanes, texel(6), 6);
        lanes = _mm_insert_epi16(lanes, texel(7), 7);
        return lanes;
    }

    // lanes lane k = start + k step and eightSteps = 8 step, modulo 2^32.
    static void SetLanes(uint32_t start, uint32_t step, __m256i& lanes, __m256i& eightSteps) {
        const __m256i steps = _mm256_set1_epi32(static_cast<int>(step));
        // k step from the bits of k, in shifts and blends, shorter in latency than a multiply.
        const __m256i zero = _mm256_setzero_si256();
        const __m256i ramp =
            _mm256_add_epi32(_mm256_add_epi32(_mm256_blend_epi32(zero, steps, 0xAA),
                                              _mm256_blend_epi32(zero, _mm256_slli_epi32(steps, 1), 0xCC)),
                             _mm256_blend_epi32(zero, _mm256_slli_epi32(steps, 2), 0xF0));
        lanes = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(start)), ramp);
        eightSteps = _mm256_slli_epi32(steps, 3);
    }

    const uint16_t* texels_;
    // The positions of the next eight pixels, and how far eight pixels move them.
    __m256i u_;
    __m256i v_;
    __m256i du_;
    __m256i dv_;
    __m256i lastColumn_;
    __m256i lastRow_;
    __m256i widthPairs_;
};

// The texels of magnified spans inside the texture, without a load per texel. When a pixel moves at most one
// column and under a fifteenth of a row, and the positions never wrap, a half block of eight pixels stays
// within eight consecutive columns and a block within two rows, its lowest and its highest. The kShared
// pixels that share a window, a half block or, when a block moves at most seven columns, the whole block,
// load from both rows the eight texels from their lowest column (lowered where they would pass the row's
// end) into their 128-bit lanes; a pixel takes its texel from them with a byte shuffle and its row with a
// blend. The pixels' columns within the window, and their rows, come from the fraction of the window's
// lowest position: its distance from each pixel's is fixed along the span.
template <int kShared>
class Avx2WindowedTexelWalk {
    static_assert(kShared == 8 || kShared == 16);

public:
    // Spans of at least a block whose every texel lies inside a texture of 8 to 510 columns and at most 510
    // rows, so that the positions never wrap and move one way.
    static bool Fits(const TexelWalk& walk, int32_t count) {
        const int64_t du = static_cast<int32_t>(walk.du);
        const int64_t dv = static_cast<int32_t>(walk.dv);
        return count >= Avx2Lanes::kCount && walk.width >= 8 && walk.lastColumn < 511 && walk.lastRow < 511 &&
               (kShared - 1) * std::abs(du) <= 7 * int64_t{kColumn} && 15 * std::abs(dv) < kColumn;
    }

    explicit Avx2WindowedTexelWalk(const TexelWalk& walk)
        : walk_(walk), lastBase_(static_cast<uint32_t>(walk.width - 8)), blockDu_(16 * walk.du),
          blockDv_(16 * walk.dv) {
        // A window's lowest column is its first pixel's or, moving left, its last pixel's; the block's lowest
        // row is its first pixel's or, moving up, its last pixel's.
        const bool left = static_cast<int32_t>(walk.du) < 0;
        const bool up = static_cast<int32_t>(walk.dv) < 0;
        const uint32_t lowPixel = left ? kShared - 1 : 0;
        const uint32_t lowRowPixel = up ? 15 : 0;
        lowU0_ = walk.u + lowPixel * walk.du;
        lowU1_ = lowU0_ + (kShared == 8 ? 8 * walk.du : 0);
        lowV_ = walk.v + lowRowPixel * walk.dv;
        highV_ = walk.v + (15 - lowRowPixel) * walk.dv;
        // Register r lane i is pixel k = 4 r + i + 4 (i & 4): its column within its window is that of its
        // distance from the window's lowest position plus the lowest position's fraction, and it lies on the
        // lower row while that fraction stays below kColumn less its distance from the block's lowest
        // position. The distances carry 128 columns more, which the byte pair multiply below turns into
        // its 0x0100.
        alignas(32) uint32_t columnDistances[2][8];
        alignas(32) uint32_t rowLimits[2][8];
        for (uint32_t r = 0; r < 2; ++r) {
            for (uint32_t i = 0; i < 8; ++i) {
                const uint32_t k = 4 * r + i + (i & 4);
                columnDistances[r][i] = (k % kShared - lowPixel) * walk.du + (128u << 23);
                rowLimits[r][i] = kColumn - (k - lowRowPixel) * walk.dv;
            }
        }
        for (int r = 0; r < 2; ++r) {
            columnDistances_[r] = _mm256_load_si256(reinterpret_cast<const __m256i*>(columnDistances[r]));
            rowLimits_[r] = _mm256_load_si256(reinterpret_cast<const __m256i*>(rowLimits[r]));
        }
        lowColumns_ = _mm256_set_m128i(_mm_set1_epi32(static_cast<int>(lowU1_)),
                                       _mm_set1_epi32(static_cast<int>(lowU0_)));
        lowRow_ = _mm256_set1_epi32(static_cast<int>(lowV_));
        blockSteps_[0] = _mm256_set1_epi32(static_cast<int>(blockDu_));
        blockSteps_[1] = _mm256_set1_epi32(static_cast<int>(blockDv_));
        // Hidden from the compiler, which would otherwise multiply by shifts and adds.
        bytePairs_ = _mm256_set1_epi16(0x0202);
        asm("" : "+x"(bytePairs_));
    }

    template <bool kClamp>
    [[gnu::always_inline]] Avx2Lanes Fetch() {
        static_assert(!kClamp, "the windowed walk serves spans inside the texture");
        const __m256i fraction = _mm256_set1_epi32(kColumn - 1);
        // Each pixel's column c within its window as the byte pair 2 c, 2 c + 1 of its texel: (c + 128) x
        // 0x0202 modulo 2^16.
        const __m256i lowFractions = _mm256_and_si256(lowColumns_, fraction);
        const __m256i columns =
            _mm256_packus_epi32(_mm256_srli_epi32(_mm256_add_epi32(columnDistances_[0], lowFractions), 23),
                                _mm256_srli_epi32(_mm256_add_epi32(columnDistances_[1], lowFractions), 23));
        __m256i bytes = _mm256_mullo_epi16(columns, bytePairs_);
        uint32_t base0 = lowU0_ >> 23;
        uint32_t base1 = kShared == 8 ? lowU1_ >> 23 : base0;
        if (std::max(base0, base1) > lastBase_) [[unlikely]] {
            // Eight texels from the lowest column would pass the row's end: they start as many columns
            // earlier as needed, the pixels' columns within them that much higher.
            const uint32_t lowered0 = base0 - std::min(base0, lastBase_);
            const uint32_t lowered1 = base1 - std::min(base1, lastBase_);
            bytes = _mm256_add_epi16(bytes, LoadWindows(kLoweredBytes[lowered0], kLoweredBytes[lowered1]));
            base0 -= lowered0;
            base1 -= lowered1;
        }
        const uint16_t* lowRow = walk_.texels + (lowV_ >> 23) * walk_.width;
        const uint16_t* highRow = walk_.texels + (highV_ >> 23) * walk_.width;
        const __m256i onLowRow =
            _mm256_packs_epi32(_mm256_cmpgt_epi32(rowLimits_[0], _mm256_and_si256(lowRow_, fraction)),
                               _mm256_cmpgt_epi32(rowLimits_[1], _mm256_and_si256(lowRow_, fraction)));
        const __m256i texel = _mm256_blendv_epi8(
            _mm256_shuffle_epi8(LoadWindows(highRow + base0, highRow + base1), bytes),
            _mm256_shuffle_epi8(LoadWindows(lowRow + base0, lowRow + base1), bytes), onLowRow);

        lowColumns_ = _mm256_add_epi32(lowColumns_, blockSteps_[0]);
        lowRow_ = _mm256_add_epi32(lowRow_, blockSteps_[1]);
        lowU0_ += blockDu_;
        if constexpr (kShared == 8) {
            lowU1_ += blockDu_;
        }
        lowV_ += blockDv_;
        highV_ += blockDv_;
        return {texel};
    }

    // The partial block at the span's end, through the walk that loads texel by texel.
    [[gnu::always_inline]] Avx2Lanes FetchTail(int32_t count) {
        TexelWalk rest = walk_;
        rest.u = lowU0_ - (static_cast<int32_t>(walk_.du) < 0 ? (kShared - 1) * walk_.du : 0);
        rest.v = static_cast<int32_t>(walk_.dv) < 0 ? highV_ : lowV_;
        return Avx2TexelWalk(rest).FetchTail(count);
    }

private:
    static constexpr int32_t kColumn = 1 << 23;

    // Added to the byte pairs of a half whose texels start lowered by 0 to 7 columns.
    alignas(16) static constexpr uint16_t kLoweredBytes[8][8] = {
        {0, 0, 0, 0, 0, 0, 0, 0},
        {0x0202, 0x0202, 0x0202, 0x0202, 0x0202, 0x0202, 0x0202, 0x0202},
        {0x0404, 0x0404, 0x0404, 0x0404, 0x0404, 0x0404, 0x0404, 0x0404},
        {0x0606, 0x0606, 0x0606, 0x0606, 0x0606, 0x0606, 0x0606, 0x0606},
        {0x0808, 0x0808, 0x0808, 0x0808, 0x0808, 0x0808, 0x0808, 0x0808},
        {0x0A0A, 0x0A0A, 0x0A0A, 0x0A0A, 0x0A0A, 0x0A0A, 0x0A0A, 0x0A0A},
        {0x0C0C, 0x0C0C, 0x0C0C, 0x0C0C, 0x0C0C, 0x0C0C, 0x0C0C, 0x0C0C},
        {0x0E0E, 0x0E0E, 0x0E0E, 0x0E0E, 0x0E0E, 0x0E0E, 0x0E0E, 0x0E0E}};

    // Eight 16-bit values from low in the lower 128-bit lane, eight from high in the upper; one load into
    // both where the whole block shares a window (low and high are then the same).
    [[gnu::always_inline]] static __m256i LoadWindows(const uint16_t* low, const uint16_t* high) {
        if constexpr (kShared == 16) {
            return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low)));
        } else {
            return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(high),
                                       reinterpret_cast<const __m128i*>(low));
        }
    }

    TexelWalk walk_;
    uint32_t lastBase_;
    uint32_t blockDu_;
    uint32_t blockDv_;
    uint32_t lowU0_;
    uint32_t lowU1_;
    uint32_t lowV_;
    uint32_t highV_;
    __m256i columnDistances_[2];
    __m256i rowLimits_[2];
    __m256i lowColumns_;
    __m256i lowRow_;
    __m256i blockSteps_[2];
    __m256i bytePairs_;
};

} // namespace raster
