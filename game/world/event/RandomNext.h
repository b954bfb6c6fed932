#pragma once

#include <bit>
#include <cstdint>

// The game's random generator. Each user keeps its own state, starting at the seed.
inline constexpr uint32_t kRandomNextSeed = 0x026065CA;

// state := state + (state rotated left by state mod 32) + 3, wrapping; returns the new state.
inline uint32_t RandomNext(uint32_t& state) {
    state = state + std::rotl(state, static_cast<int>(state & 31)) + 3;
    return state;
}
