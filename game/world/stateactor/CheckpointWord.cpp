/*
 * Stores and reloads one checkpoint word as raw bytes.
 */
#include "game/world/stateactor/CheckpointWord.h"

#include <cstring>

uintptr_t SaveCheckpointWord(bool saves, uint32_t word, uintptr_t out) {
    if (!saves || out == 0) {
        return 0;
    }
    // memcpy, because the buffer need not be aligned for a uint32_t.
    std::memcpy(reinterpret_cast<void*>(out), &word, sizeof(word));
    return sizeof(word);
}

uint32_t RestoredCheckpointWord(const uint8_t* saved) {
    uint32_t word = 0;
    if (saved) {
        std::memcpy(&word, saved, sizeof(word));
    }
    return word;
}
