/*
 * Draws pseudo-random numbers from one shared state, so the order of calls decides which value
 * each caller gets.
 */
#include "graphics/effects/ParticleRandom.h"

#include <bit>

namespace {

constexpr uint32_t kStartState = 0x026065CA;

uint32_t state = kStartState;

} // namespace

uint32_t ParticleRandom() {
    state = state + std::rotl(state, static_cast<int>(state & 31)) + 3;
    return state & 0xFFF;
}

// A draw of 0 gives base - spread, 2048 gives base, and 4095 stops just short of base + spread.
float ParticleSpread(float base, float spread) {
    return base + spread * (static_cast<float>(ParticleRandom()) / 2048.0f - 1.0f);
}

void ResetParticleRandom() {
    state = kStartState;
}
