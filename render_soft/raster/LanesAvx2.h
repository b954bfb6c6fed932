#pragma once

// Compiled only with AVX2 enabled (KernelsAvx2.cpp).

#include "render_soft/raster/LanesSse2.h"
#include "render_soft/raster/SpanSetup.h"

#include <immintrin.h>

#include <cstdint>

namespace raster {

class Avx2TexelWalk;

// Sixteen 16-bit lanes in one AVX2 register.
struct Avx2Lanes {
    static constexpr int kCount = 16;
    using VectorTexelWalk = Avx2TexelWalk;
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
        StoreIndexes<kClamp>(0, indexPairs);
        StoreIndexes<kClamp>(1, indexPairs + 4);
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
        StoreIndexes<true>(0, indexPairs);
        asm("" : "+m"(indexPairs));
        return {_mm256_zextsi128_si256(LoadTexels(indexPairs))};
    }

private:
    // Stores the texel indexes of the half's eight pixels, two to a word, and moves the half on a block.
    template <bool kClamp>
    [[gnu::always_inline]] void StoreIndexes(int half, uint64_t* pairs) {
        __m256i column = _mm256_srli_epi32(u_[half], 23);
        __m256i row = _mm256_srli_epi32(v_[half], 23);
        if constexpr (kClamp) {
            column = _mm256_min_epu32(column, lastColumn_);
            row = _mm256_min_epu32(row, lastRow_);
        }
        _mm256_store_si256(
            reinterpret_cast<__m256i*>(pairs),
            _mm256_madd_epi16(_mm256_or_si256(column, _mm256_slli_epi32(row, 16)), widthPairs_));
        u_[half] = _mm256_add_epi32(u_[half], du_);
        v_[half] = _mm256_add_epi32(v_[half], dv_);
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

    // lanes[half] lane k = start + (8 half + k) step and blockStep = 16 step, modulo 2^32.
    static void SetLanes(uint32_t start, uint32_t step, __m256i (&lanes)[2], __m256i& blockStep) {
        const __m256i steps = _mm256_set1_epi32(static_cast<int>(step));
        // k step from the bits of k, in shifts and blends, shorter in latency than a multiply.
        const __m256i zero = _mm256_setzero_si256();
        const __m256i ramp = _mm256_add_epi32(
            _mm256_add_epi32(_mm256_blend_epi32(zero, steps, 0xAA),
                             _mm256_blend_epi32(zero, _mm256_slli_epi32(steps, 1), 0xCC)),
            _mm256_blend_epi32(zero, _mm256_slli_epi32(steps, 2), 0xF0));
        lanes[0] = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(start)), ramp);
        lanes[1] = _mm256_add_epi32(lanes[0], _mm256_slli_epi32(steps, 3));
        blockStep = _mm256_slli_epi32(steps, 4);
    }

    const uint16_t* texels_;
    __m256i u_[2];
    __m256i v_[2];
    __m256i du_;
    __m256i dv_;
    __m256i lastColumn_;
    __m256i lastRow_;
    __m256i widthPairs_;
};

} // namespace raster
