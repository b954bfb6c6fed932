#pragma once

#include <cstdint>

// The random states of the event list and of the sample event, one each for the whole program.
uint32_t NextListRandom();
uint32_t NextSampleRandom();
// Both states back to the seed.
void ResetEventRandom();
