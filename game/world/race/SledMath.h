#pragma once

#include "foundation/math/Vector3.h"

#include <cmath>

// Vector helpers of the sled motion that guard the zero vector.
namespace sled_math {

inline constexpr float kTwoPi = 6.2831855f;

inline float Length(const Vector3& v) {
    return std::sqrt(Vector3LengthSquared(v));
}

// The unit vector, or false (out untouched) for the zero vector.
inline bool Unit(Vector3& out, const Vector3& v) {
    const float length = Length(v);
    if (length == 0.0f) {
        return false;
    }
    Vector3MulScalar(out, v, 1.0f / length);
    return true;
}

} // namespace sled_math
