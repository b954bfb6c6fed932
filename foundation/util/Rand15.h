#pragma once

#include <cstdint>

// The C library's rand() contract: 15-bit values 0..Rand15Max from one process-wide generator that starts
// as if seeded with 1.
inline constexpr int32_t kRand15Max = 32767;

int32_t Rand15();
// Restarts the sequence; Rand15Seed(1) gives the start-up sequence again.
void Rand15Seed(uint32_t seed);
