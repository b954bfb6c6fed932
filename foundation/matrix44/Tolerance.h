#pragma once

// Tolerances of the row-vector block: a length or w within kUnitTolerance of 1 counts as 1, and a squared
// length below kZeroLengthSquared counts as zero.
inline constexpr float kUnitTolerance = 1e-5f;
inline constexpr float kZeroLengthSquared = 9.9999994e-11f;

inline bool IsNearOne(float value) {
    const float difference = value - 1.0f;
    return -kUnitTolerance <= difference && difference <= kUnitTolerance;
}

inline bool IsNearZero(float value) {
    return -kUnitTolerance <= value && value <= kUnitTolerance;
}
