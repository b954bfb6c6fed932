#pragma once

#include <cstdint>

// The particle generator: one process-wide 32-bit state, 0x026065CA at start-up, stepped as
// state + rotl(state, state & 31) + 3; each draw yields the low 12 bits of the new state.
uint32_t ParticleRandom();
// A value uniform in base - spread .. base + spread from one draw.
float ParticleSpread(float base, float spread);
// Back to the start-up state.
void ResetParticleRandom();
