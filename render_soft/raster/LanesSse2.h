#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace raster {

// Eight 16-bit lanes in one SSE2 register.
struct Sse2Lanes {
    static constexpr int kCount = 8;
    __m128i value;

    static Sse2Lanes Splat(uint16_t v) { return {_mm_set1_epi16(static_cast<short>(v))}; }
    static Sse2Lanes Ramp(uint16_t start, uint16_t step) {
        const __m128i index = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
        return {_mm_add_epi16(Splat(start).value, _mm_mullo_epi16(Splat(step).value, index))};
    }
    static Sse2Lanes Load(const uint16_t* p) {
        return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
    }
};

inline void Store(uint16_t* p, Sse2Lanes a) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), a.value);
}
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
inline Sse2Lanes Select(Sse2Lanes mask, Sse2Lanes a, Sse2Lanes b) {
    return {_mm_or_si128(_mm_and_si128(mask.value, a.value), _mm_andnot_si128(mask.value, b.value))};
}

} // namespace raster
