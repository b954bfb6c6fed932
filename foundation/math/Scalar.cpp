/*
 * Wraps standard roots and arc functions, with angles converted to turns.
 */
#include "foundation/math/Scalar.h"

#include <cmath>

AngleTurns ACosTurns(float x) {
    return std::acos(x) * kRadiansToTurns;
}

AngleTurns ASinTurns(float x) {
    // Rounding can push x just past 1, where asin returns NaN.
    if (x >= 1.0f) {
        return 0.25f;
    }
    if (x <= -1.0f) {
        return -0.25f;
    }
    return std::asin(x) * kRadiansToTurns;
}

double SquareRoot(float x) {
    return std::sqrt(static_cast<double>(x));
}

double SquareRootInt(int32_t n) {
    return std::sqrt(static_cast<double>(n));
}

uint32_t IntSqrt(uint32_t n) {
    // A double holds n exactly; 99 gives 9.
    return static_cast<uint32_t>(std::sqrt(static_cast<double>(n)));
}
