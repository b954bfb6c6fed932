#pragma once

#include <cstdint>

// Angles entering or leaving the 3-D math library are in turns: 1.0 is a full circle.
using AngleTurns = float;

inline constexpr float kTurnsToRadians = 6.2831855f;
inline constexpr float kRadiansToTurns = 0.15915494f;

// acos(x) in turns; x is not clamped.
AngleTurns ACosTurns(float x);

// asin(x) in turns; x >= 1 gives 0.25 and x <= -1 gives -0.25 without calling the arc function.
AngleTurns ASinTurns(float x);

double SquareRoot(float x);
double SquareRootInt(int32_t n);

// Square root truncated toward zero.
uint32_t IntSqrt(uint32_t n);
