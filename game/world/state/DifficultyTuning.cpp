/*
 * Holds the tuning table, one row per difficulty, and looks values up in it with both indexes
 * checked.
 */
#include "game/world/state/DifficultyTuning.h"

#include "game/world/state/GameStateHandlerInterface.h"

const float DifficultyTuningTable[kDifficultyCount][kDifficultyTuningColumns] = {
    {12.0f, 20.0f, 16.0f, 0.38f, 0.33f, 0.29f, 0.75f, 4.0f, 1.0f},
    {15.0f, 25.0f, 20.0f, 0.52f, 0.46f, 0.39f, 0.80f, 3.5f, 1.0f},
    {20.0f, 28.0f, 23.0f, 0.66f, 0.57f, 0.44f, 0.86f, 2.8f, 0.9f},
};

float GetDifficultyParameter(IRVGameStateHandler& state, int32_t column) {
    const int32_t difficulty = state.GetDifficulty();
    // A difficulty outside the rows also gives 0.0, not row 0. Difficulty 1 with column 3 gives
    // 0.52.
    if (column < 0 || static_cast<size_t>(column) >= kDifficultyTuningColumns || difficulty < 0 ||
        static_cast<size_t>(difficulty) >= kDifficultyCount) {
        return 0.0f;
    }
    return DifficultyTuningTable[difficulty][column];
}
