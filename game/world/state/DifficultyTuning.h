#pragma once

#include "game/world/state/SaveRecords.h"

#include <cstddef>
#include <cstdint>

class IRVGameStateHandler;

inline constexpr size_t kDifficultyTuningColumns = 9;

// The sleds' difficulty-dependent numbers: DifficultyTuningTable[difficulty][column].
extern const float DifficultyTuningTable[kDifficultyCount][kDifficultyTuningColumns];

// The column's value for the game's current difficulty; 0.0 for a column outside 0..8.
float GetDifficultyParameter(IRVGameStateHandler& state, int32_t column);
