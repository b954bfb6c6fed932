/*
 * Steps a 32-bit linear congruential generator and returns bits 16 to 30 of its state.
 */
#include "foundation/util/Rand15.h"

namespace {

uint32_t state = 1;

} // namespace

int32_t Rand15() {
    state = state * 1103515245u + 12345u;
    // From state 1 the first step gives 1103527590, whose upper half, 16838, is the result.
    return static_cast<int32_t>((state >> 16) & 0x7FFF);
}

void Rand15Seed(uint32_t seed) {
    state = seed;
}
