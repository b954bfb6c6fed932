#pragma once

#include <cstddef>

// The game state handler's difficulty as an index 0..2 into per-difficulty tables; 0 when there is no game
// state handler or its difficulty lies outside.
size_t CurrentDifficultyIndex();
