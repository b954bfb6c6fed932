#pragma once

#include <bit>
#include <cstdint>

// The game's random generator. Each user keeps its own state, starting at 39871946; a draw steps it as
// state + rotl(state, state mod 32) + 3 (wrapping) and returns the new state.
class RandomNext {
public:
    static constexpr uint32_t kStartState = 39871946;

    uint32_t Next() {
        state_ = state_ + std::rotl(state_, static_cast<int>(state_ & 31)) + 3;
        return state_;
    }
    void Reset() { state_ = kStartState; }

private:
    uint32_t state_ = kStartState;
};
