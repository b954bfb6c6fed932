/*
 * Carries the scalar lane operations over to eight pixels at once in SSE2, composing what that set
 * lacks, such as a blend and a 32-bit minimum, from compares and bit logic. The AVX2 lanes build
 * their own partial loads and stores on the ones here. A texel walk is set up from a TexelWalk
 * that Fits has accepted; each fetch then derives eight indexes from the positions it holds, loads
 * those texels and moves the positions on by eight pixels, so the blocks of a span come out in
 * order.
 */
#pragma once

#include "render_soft/raster/LanesScalar.h"
#include "render_soft/raster/SpanSetup.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace raster {

class Sse2TexelWalk;

// Eight 16-bit lanes in one SSE2 register.
struct Sse2Lanes {
    static constexpr int kCount = 8;
    using VectorTexelWalk = Sse2TexelWalk;
    using Narrower = ScalarLanes;
    __m128i value;

    static Sse2Lanes Splat(uint16_t v) { return {_mm_set1_epi16(static_cast<short>(v))}; }
    static Sse2Lanes Ramp(uint16_t start, uint16_t step) {
        const __m128i index = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
        // The low 16 bits of a product are the same for signed and unsigned factors, so step
        // 0xFFFF counts down: start 5 gives 5, 4, 3 and so on.
        return {_mm_add_epi16(Splat(start).value, _mm_mullo_epi16(Splat(step).value, index))};
    }
    static Sse2Lanes Load(const uint16_t* p) {
        return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
    }
    // Lane 4 i + k from the 16-bit part k of words[i], lowest first.
    static Sse2Lanes FromWords(const uint64_t (&words)[2]) {
        return {_mm_unpacklo_epi64(_mm_cvtsi64_si128(static_cast<long long>(words[0])),
                                   _mm_cvtsi64_si128(static_cast<long long>(words[1])))};
    }
    // The first count (below 8) lanes from p, the others 0; loaded in register-sized pieces, last first.
    static Sse2Lanes LoadPart(const uint16_t* p, int32_t count) {
        __m128i v = _mm_setzero_si128();
        // With count 3, p[2] is read into lane 0, then shifted up by 4 bytes to lane 2 to make
        // room for p[0] and p[1]. Taking the odd element from the end first leaves the four-lane
        // piece, if there is one, starting at p itself.
        int32_t at = count;
        if ((count & 1) != 0) {
            at -= 1;
            v = _mm_cvtsi32_si128(p[at]);
        }
        if ((count & 2) != 0) {
            at -= 2;
            int32_t pair = 0;
            // Copied as bytes because p + at need not be aligned for a 32-bit read.
            std::memcpy(&pair, p + at, sizeof pair);
            v = _mm_or_si128(_mm_slli_si128(v, 4), _mm_cvtsi32_si128(pair));
        }
        if ((count & 4) != 0) {
            v = _mm_or_si128(_mm_slli_si128(v, 8), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
        }
        return {v};
    }
};

inline void Store(uint16_t* p, Sse2Lanes a) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), a.value);
}
// Writes the first count (below 8) lanes.
inline void StorePart(uint16_t* p, Sse2Lanes a, int32_t count) {
    // Stores the largest piece first and shifts it out: count 6 writes lanes 0 to 3, moves lanes 4
    // and 5 to the bottom and writes them at p + 4. Elements from p[count] on stay untouched.
    __m128i v = a.value;
    int32_t at = 0;
    if ((count & 4) != 0) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
        v = _mm_srli_si128(v, 8);
        at = 4;
    }
    if ((count & 2) != 0) {
        const int32_t pair = _mm_cvtsi128_si32(v);
        std::memcpy(p + at, &pair, sizeof pair);
        v = _mm_srli_si128(v, 4);
        at += 2;
    }
    if ((count & 1) != 0) {
        p[at] = static_cast<uint16_t>(_mm_cvtsi128_si32(v));
    }
}
// Needs room for sixteen elements at p.
inline void StoreDoubled(uint16_t* p, Sse2Lanes a) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_unpacklo_epi16(a.value, a.value));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 8), _mm_unpackhi_epi16(a.value, a.value));
}

inline Sse2Lanes operator+(Sse2Lanes a, Sse2Lanes b) {
    return {_mm_add_epi16(a.value, b.value)};
}
inline Sse2Lanes operator&(Sse2Lanes a, Sse2Lanes b) {
    return {_mm_and_si128(a.value, b.value)};
}
inline Sse2Lanes operator|(Sse2Lanes a, Sse2Lanes b) {
    return {_mm_or_si128(a.value, b.value)};
}

// The shift is logical, as the lanes are unsigned: 0x8000 shifted by 4 gives 0x0800.
template <int N>
Sse2Lanes ShiftRight(Sse2Lanes a) {
    return {_mm_srli_epi16(a.value, N)};
}
template <int N>
Sse2Lanes ShiftLeft(Sse2Lanes a) {
    return {_mm_slli_epi16(a.value, N)};
}

inline Sse2Lanes AddSaturate(Sse2Lanes a, Sse2Lanes b) {
    return {_mm_adds_epu16(a.value, b.value)};
}
inline Sse2Lanes SubtractSaturate(Sse2Lanes a, Sse2Lanes b) {
    return {_mm_subs_epu16(a.value, b.value)};
}
inline Sse2Lanes MultiplyHigh(Sse2Lanes a, Sse2Lanes b) {
    return {_mm_mulhi_epu16(a.value, b.value)};
}
inline Sse2Lanes Equal(Sse2Lanes a, Sse2Lanes b) {
    return {_mm_cmpeq_epi16(a.value, b.value)};
}
// Chooses bit by bit, whereas the AVX2 form looks at the top bit of each byte; the two agree on
// masks whose bytes are all ones or all zeros, such as those from Equal.
inline Sse2Lanes Select(Sse2Lanes mask, Sse2Lanes a, Sse2Lanes b) {
    return {_mm_or_si128(_mm_and_si128(mask.value, a.value), _mm_andnot_si128(mask.value, b.value))};
}

// The texels of eight pixels at a time, their positions found in 32-bit lanes: column + row x width as one
// 16-bit multiply-add, so the texture is at most 32767 texels wide.
class Sse2TexelWalk {
public:
    // The multiply-add reads the width as a signed 16-bit factor, so 32768 would count as -32768.
    static bool Fits(const TexelWalk& walk) { return walk.width <= 32767; }

    // Each lane of widthPairs_ holds 1 in its low half and the width in its high half. The last
    // row is capped at 511 because a position's upper nine bits can name no higher row.
    explicit Sse2TexelWalk(const TexelWalk& walk)
        : texels_(walk.texels), lastColumn_(_mm_set1_epi32(static_cast<int>(walk.lastColumn))),
          lastRow_(_mm_set1_epi32(static_cast<int>(std::min<uint32_t>(walk.lastRow, 511)))),
          widthPairs_(_mm_set1_epi32(static_cast<int>(1 | walk.width << 16))) {
        SetLanes(walk.u, walk.du, u_, du_);
        SetLanes(walk.v, walk.dv, v_, dv_);
    }

    // With kClamp false, all eight positions must lie inside the texture, including those of lanes
    // the caller will not use.
    template <bool kClamp>
    [[gnu::always_inline]] Sse2Lanes Fetch() {
        // The indexes go through memory and each texel is inserted into its lane from memory: loads are
        // cheaper than moving lanes out of the vector, which GCC would do for the indexes without the
        // empty asm that keeps them in memory.
        alignas(16) uint32_t index[8];
        for (int half = 0; half < 2; ++half) {
            __m128i column = _mm_srli_epi32(u_[half], 23);
            __m128i row = _mm_srli_epi32(v_[half], 23);
            if constexpr (kClamp) {
                column = Min(column, lastColumn_);
                row = Min(row, lastRow_);
            }
            // Column 5 and row 3 share one lane as two 16-bit halves; with width 100 the
            // multiply-add gives 5 x 1 + 3 x 100 = 305.
            _mm_store_si128(reinterpret_cast<__m128i*>(index + 4 * half),
                            _mm_madd_epi16(_mm_or_si128(column, _mm_slli_epi32(row, 16)), widthPairs_));
            u_[half] = _mm_add_epi32(u_[half], du_);
            v_[half] = _mm_add_epi32(v_[half], dv_);
        }
        asm("" : "+m"(index));
        __m128i texels = _mm_cvtsi32_si128(texels_[index[0]]);
        texels = _mm_insert_epi16(texels, texels_[index[1]], 1);
        texels = _mm_insert_epi16(texels, texels_[index[2]], 2);
        texels = _mm_insert_epi16(texels, texels_[index[3]], 3);
        texels = _mm_insert_epi16(texels, texels_[index[4]], 4);
        texels = _mm_insert_epi16(texels, texels_[index[5]], 5);
        texels = _mm_insert_epi16(texels, texels_[index[6]], 6);
        texels = _mm_insert_epi16(texels, texels_[index[7]], 7);
        return {texels};
    }

private:
    // lanes[half] lane k = start + (4 half + k) step and blockStep = 8 step, modulo 2^32.
    static void SetLanes(uint32_t start, uint32_t step, __m128i (&lanes)[2], __m128i& blockStep) {
        const __m128i steps = _mm_set1_epi32(static_cast<int>(step));
        // The byte shifts move whole lanes up and fill with zeros, so the three copies add up to
        // 0, 1, 2 and 3 steps without a 32-bit multiply, which SSE2 lacks. Step 10 gives 0, 10,
        // 20, 30; the second half adds 40 and blockStep is 80.
        const __m128i ramp = _mm_add_epi32(_mm_add_epi32(_mm_slli_si128(steps, 4), _mm_slli_si128(steps, 8)),
                                           _mm_slli_si128(steps, 12));
        lanes[0] = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(start)), ramp);
        lanes[1] = _mm_add_epi32(lanes[0], _mm_slli_epi32(steps, 2));
        blockStep = _mm_slli_epi32(steps, 3);
    }
    // Both below 2^31.
    static __m128i Min(__m128i a, __m128i b) {
        // SSE2 compares 32-bit lanes as signed only, hence the bound; columns and rows meet it,
        // being at most 511 after the shift by 23.
        const __m128i greater = _mm_cmpgt_epi32(a, b);
        return _mm_or_si128(_mm_and_si128(greater, b), _mm_andnot_si128(greater, a));
    }

    // Not owned: the texture must outlive the walk's fetches.
    const uint16_t* texels_;
    __m128i u_[2];
    __m128i v_[2];
    __m128i du_;
    __m128i dv_;
    __m128i lastColumn_;
    __m128i lastRow_;
    __m128i widthPairs_;
};

} // namespace raster
