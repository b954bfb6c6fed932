/*
 * Gives pixel loops eight 16-bit lanes in one NEON register, with the arithmetic, masks and blends
 * of the scalar lanes applied to all eight at once. Partial loads and stores touch exactly count
 * elements, so a span's end is handled without reaching past it. A texel walk keeps the
 * fixed-point positions of the next eight pixels; each fetch turns them into indexes, loads the
 * texels one by one and steps the positions on. Fetches must therefore follow the span's order, on
 * a walk that Fits has accepted.
 */
#pragma once

#include "render_soft/raster/LanesScalar.h"
#include "render_soft/raster/SpanSetup.h"

#include <arm_neon.h>

#include <cstdint>
#include <cstring>

namespace raster {

// Declared ahead because NeonLanes names it, while its Fetch in turn returns NeonLanes.
class NeonTexelWalk;

// Eight 16-bit lanes in one NEON register.
struct NeonLanes {
    static constexpr int kCount = 8;
    using VectorTexelWalk = NeonTexelWalk;
    using Narrower = ScalarLanes;
    uint16x8_t value;

    static NeonLanes Splat(uint16_t v) { return {vdupq_n_u16(v)}; }
    static NeonLanes Ramp(uint16_t start, uint16_t step) {
        static constexpr uint16_t kIndex[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        // Wraps modulo 2^16: start 65530 with step 4 gives 65530, 65534, 2, 6 and so on.
        return {vmlaq_u16(vdupq_n_u16(start), vdupq_n_u16(step), vld1q_u16(kIndex))};
    }
    static NeonLanes Load(const uint16_t* p) { return {vld1q_u16(p)}; }
    // Lane 4 i + k from the 16-bit part k of words[i], lowest first.
    static NeonLanes FromWords(const uint64_t (&words)[2]) {
        return {vcombine_u16(vcreate_u16(words[0]), vcreate_u16(words[1]))};
    }
    // The first count (below 8) lanes from p, the others 0; loaded in register-sized pieces, last first.
    static NeonLanes LoadPart(const uint16_t* p, int32_t count) {
        const uint16x8_t zero = vdupq_n_u16(0);
        uint16x8_t v = zero;
        // With count 7, p[6] goes to lane 0, then p[4] and p[5] push it up to lane 2, then p[0] to
        // p[3] push all three up by four. Count 0 reads nothing.
        int32_t at = count;
        if ((count & 1) != 0) {
            at -= 1;
            v = vsetq_lane_u16(p[at], v, 0);
        }
        if ((count & 2) != 0) {
            at -= 2;
            uint32_t pair = 0;
            std::memcpy(&pair, p + at, sizeof pair);
            // Extracting from lane 6 of zero moves v up two lanes, which frees lanes 0 and 1 for
            // the pair.
            v = vreinterpretq_u16_u32(vsetq_lane_u32(pair, vreinterpretq_u32_u16(vextq_u16(zero, v, 6)), 0));
        }
        if ((count & 4) != 0) {
            v = vcombine_u16(vld1_u16(p), vget_low_u16(v));
        }
        return {v};
    }
};

inline void Store(uint16_t* p, NeonLanes a) {
    vst1q_u16(p, a.value);
}
// Writes the first count (below 8) lanes.
inline void StorePart(uint16_t* p, NeonLanes a, int32_t count) {
    const uint16x8_t zero = vdupq_n_u16(0);
    // Works from the front, shifting written lanes out so that the next piece starts at lane 0:
    // count 5 stores lanes 0 to 3, then lane 4 to p[4].
    uint16x8_t v = a.value;
    int32_t at = 0;
    if ((count & 4) != 0) {
        vst1_u16(p, vget_low_u16(v));
        v = vextq_u16(v, zero, 4);
        at = 4;
    }
    if ((count & 2) != 0) {
        const uint32_t pair = vgetq_lane_u32(vreinterpretq_u32_u16(v), 0);
        std::memcpy(p + at, &pair, sizeof pair);
        v = vextq_u16(v, zero, 2);
        at += 2;
    }
    if ((count & 1) != 0) {
        p[at] = vgetq_lane_u16(v, 0);
    }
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

// N must be a constant from 1 to 16 here, and from 0 to 15 for the left shift.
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
    // The odd 16-bit parts of the 32-bit products are their upper halves: 0x8000 x 6 = 0x30000
    // gives 3.
    return {vuzp2q_u16(vreinterpretq_u16_u32(low), vreinterpretq_u16_u32(high))};
}
inline NeonLanes Equal(NeonLanes a, NeonLanes b) {
    return {vceqq_u16(a.value, b.value)};
}
inline NeonLanes Select(NeonLanes mask, NeonLanes a, NeonLanes b) {
    return {vbslq_u16(mask.value, a.value, b.value)};
}

// The texels of eight pixels at a time, their positions found in 32-bit lanes: column + row x width with
// the row at most 511, so the texture is at most 2^22 texels wide.
class NeonTexelWalk {
public:
    static bool Fits(const TexelWalk& walk) { return walk.width <= size_t{1} << 22; }

    // The steps cover eight pixels because one fetch uses eight. A negative step works as its
    // value modulo 2^32, since the additions wrap the same way.
    explicit NeonTexelWalk(const TexelWalk& walk)
        : texels_(walk.texels), du_(vdupq_n_u32(8 * walk.du)), dv_(vdupq_n_u32(8 * walk.dv)),
          lastColumn_(vdupq_n_u32(walk.lastColumn)), lastRow_(vdupq_n_u32(walk.lastRow)),
          width_(vdupq_n_u32(static_cast<uint32_t>(walk.width))) {
        for (int half = 0; half < 2; ++half) {
            u_[half] = Lanes(walk.u, walk.du, 4 * half);
            v_[half] = Lanes(walk.v, walk.dv, 4 * half);
        }
    }

    // Without kClamp the positions must already lie inside the texture, as nothing else here
    // bounds the indexes.
    template <bool kClamp>
    [[gnu::always_inline]] NeonLanes Fetch() {
        uint32_t index[8];
        for (int half = 0; half < 2; ++half) {
            uint32x4_t column = vshrq_n_u32(u_[half], 23);
            uint32x4_t row = vshrq_n_u32(v_[half], 23);
            // The minimum is unsigned, so a position that wrapped below zero, now a large column
            // or row, is held to the last one too.
            if constexpr (kClamp) {
                column = vminq_u32(column, lastColumn_);
                row = vminq_u32(row, lastRow_);
            }
            vst1q_u32(index + 4 * half, vmlaq_u32(column, row, width_));
            u_[half] = vaddq_u32(u_[half], du_);
            v_[half] = vaddq_u32(v_[half], dv_);
        }
        uint16x8_t texels = vdupq_n_u16(0);
        texels = vsetq_lane_u16(texels_[index[0]], texels, 0);
        texels = vsetq_lane_u16(texels_[index[1]], texels, 1);
        texels = vsetq_lane_u16(texels_[index[2]], texels, 2);
        texels = vsetq_lane_u16(texels_[index[3]], texels, 3);
        texels = vsetq_lane_u16(texels_[index[4]], texels, 4);
        texels = vsetq_lane_u16(texels_[index[5]], texels, 5);
        texels = vsetq_lane_u16(texels_[index[6]], texels, 6);
        texels = vsetq_lane_u16(texels_[index[7]], texels, 7);
        return {texels};
    }

private:
    // start + (first + k) step for k = 0 .. 3, modulo 2^32.
    static uint32x4_t Lanes(uint32_t start, uint32_t step, int first) {
        const uint32_t lanes[4] = {
            start + static_cast<uint32_t>(first) * step, start + static_cast<uint32_t>(first + 1) * step,
            start + static_cast<uint32_t>(first + 2) * step, start + static_cast<uint32_t>(first + 3) * step};
        return vld1q_u32(lanes);
    }

    const uint16_t* texels_;
    // Element 0 holds pixels 0 to 3 of the next block, element 1 pixels 4 to 7.
    uint32x4_t u_[2];
    uint32x4_t v_[2];
    uint32x4_t du_;
    uint32x4_t dv_;
    uint32x4_t lastColumn_;
    uint32x4_t lastRow_;
    uint32x4_t width_;
};

} // namespace raster
