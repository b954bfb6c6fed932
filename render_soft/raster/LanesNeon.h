#pragma once

#include <arm_neon.h>

#include <cstdint>

namespace raster {

// Eight 16-bit lanes in one NEON register.
struct NeonLanes {
    static constexpr int kCount = 8;
    uint16x8_t value;

    static NeonLanes Splat(uint16_t v) { return {vdupq_n_u16(v)}; }
    static NeonLanes Ramp(uint16_t start, uint16_t step) {
        static constexpr uint16_t kIndex[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        return {vmlaq_u16(vdupq_n_u16(start), vdupq_n_u16(step), vld1q_u16(kIndex))};
    }
    static NeonLanes Load(const uint16_t* p) { return {vld1q_u16(p)}; }
};

inline void Store(uint16_t* p, NeonLanes a) {
    vst1q_u16(p, a.value);
}
inline void StoreDoubled(uint16_t* p, NeonLanes a) {
    vst1q_u16(p, vzip1q_u16(a.value, a.value));
    vst1q_u16(p + 8, vzip2q_u16(a.value, a.value));
}

inline NeonLanes operator+(NeonLanes a, NeonLanes b) {
    return {vaddq_u16(a.value, b.value)};
}
inline NeonLanes operator&(NeonLanes a, NeonLanes b) {
    return {vandq_u16(a.value, b.value)};
}
inline NeonLanes operator|(NeonLanes a, NeonLanes b) {
    return {vorrq_u16(a.value, b.value)};
}

template <int N>
NeonLanes ShiftRight(NeonLanes a) {
    return {vshrq_n_u16(a.value, N)};
}
template <int N>
NeonLanes ShiftLeft(NeonLanes a) {
    return {vshlq_n_u16(a.value, N)};
}

inline NeonLanes AddSaturate(NeonLanes a, NeonLanes b) {
    return {vqaddq_u16(a.value, b.value)};
}
inline NeonLanes SubtractSaturate(NeonLanes a, NeonLanes b) {
    return {vqsubq_u16(a.value, b.value)};
}
inline NeonLanes MultiplyHigh(NeonLanes a, NeonLanes b) {
    const uint32x4_t low = vmull_u16(vget_low_u16(a.value), vget_low_u16(b.value));
    const uint32x4_t high = vmull_high_u16(a.value, b.value);
    return {vuzp2q_u16(vreinterpretq_u16_u32(low), vreinterpretq_u16_u32(high))};
}
inline NeonLanes Equal(NeonLanes a, NeonLanes b) {
    return {vceqq_u16(a.value, b.value)};
}
inline NeonLanes Select(NeonLanes mask, NeonLanes a, NeonLanes b) {
    return {vbslq_u16(mask.value, a.value, b.value)};
}

} // namespace raster
