#pragma once

#include <cstdint>

// The 4-byte checkpoint record of the data-driven actors.

// Writes the word to out when the actor saves at checkpoints; gives the byte count written.
uintptr_t SaveCheckpointWord(bool saves, uint32_t word, uintptr_t out);

// The word saved for the actor; 0 when nothing was saved.
uint32_t RestoredCheckpointWord(const uint8_t* saved);
