#pragma once

#include <cstdint>

namespace raster {

// One 16-bit lane: the portable form of the pixel loops.
struct ScalarLanes {
    static constexpr int kCount = 1;
    uint16_t value;

    static ScalarLanes Splat(uint16_t v) { return {v}; }
    // Lane i holds start + i x step, modulo 2^16.
    static ScalarLanes Ramp(uint16_t start, uint16_t) { return {start}; }
    static ScalarLanes Load(const uint16_t* p) { return {*p}; }
};

inline void Store(uint16_t* p, ScalarLanes a) {
    *p = a.value;
}
// Writes every lane twice, side by side.
inline void StoreDoubled(uint16_t* p, ScalarLanes a) {
    p[0] = p[1] = a.value;
}

inline ScalarLanes operator+(ScalarLanes a, ScalarLanes b) {
    return {static_cast<uint16_t>(a.value + b.value)};
}
inline ScalarLanes operator&(ScalarLanes a, ScalarLanes b) {
    return {static_cast<uint16_t>(a.value & b.value)};
}
inline ScalarLanes operator|(ScalarLanes a, ScalarLanes b) {
    return {static_cast<uint16_t>(a.value | b.value)};
}

template <int N>
ScalarLanes ShiftRight(ScalarLanes a) {
    return {static_cast<uint16_t>(a.value >> N)};
}
template <int N>
ScalarLanes ShiftLeft(ScalarLanes a) {
    return {static_cast<uint16_t>(a.value << N)};
}

inline ScalarLanes AddSaturate(ScalarLanes a, ScalarLanes b) {
    const uint32_t sum = uint32_t{a.value} + b.value;
    return {static_cast<uint16_t>(sum > 0xFFFF ? 0xFFFF : sum)};
}
inline ScalarLanes SubtractSaturate(ScalarLanes a, ScalarLanes b) {
    return {static_cast<uint16_t>(a.value > b.value ? a.value - b.value : 0)};
}
// The upper 16 bits of the unsigned 32-bit product.
inline ScalarLanes MultiplyHigh(ScalarLanes a, ScalarLanes b) {
    return {static_cast<uint16_t>((uint32_t{a.value} * b.value) >> 16)};
}
// All ones where equal, else zero.
inline ScalarLanes Equal(ScalarLanes a, ScalarLanes b) {
    return {static_cast<uint16_t>(a.value == b.value ? 0xFFFF : 0)};
}
// a where the mask is set, b elsewhere.
inline ScalarLanes Select(ScalarLanes mask, ScalarLanes a, ScalarLanes b) {
    return {static_cast<uint16_t>((a.value & mask.value) | (b.value & ~mask.value))};
}

} // namespace raster
